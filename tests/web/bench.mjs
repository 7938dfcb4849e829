// SPDX-License-Identifier: MIT
// The page's frame time in Debian's headless chromium (SwiftShader's WebGL), at the given
// size: the display's pacing first, then with the frame-rate limit lifted, which shows what
// a frame costs (computation, upload, rasterising, compositing). Prints one line per case.
//   node bench.mjs --page DIR [--size 1024x768] [--seconds 4]
import path from 'node:path';
import * as h from './harness.mjs';
import { launch } from './engines.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) => {
  if (arg.startsWith('--')) pairs.push([arg.slice(2), all[i + 1]]);
  return pairs;
}, []));
const [width, height] = (args.size || '1024x768').split('x').map(Number);
const seconds = Number(args.seconds || 4);
const looks = { defaults: '', largest: 'grid=40&size1=50&size2=50&size3=50' };
const server = await h.serve(path.resolve(args.page));
for (const [pacing, flags] of [['display pacing', []],
                               ['unlimited', ['--disable-frame-rate-limit', '--disable-gpu-vsync']]]) {
  const browser = await launch('chromium', { flags });
  for (const [look, query] of Object.entries(looks)) {
    const tab = await h.openPage(browser, `${server.url}?${query}`, width, height);
    // Frames counted through the page's own clock of displayed frames.
    const frames = await tab.evaluate((ms) => new Promise((resolve) => {
      const first = Number(document.body.dataset.frameTime);
      const start = performance.now();
      setTimeout(() => resolve({ steps: Number(document.body.dataset.frameTime) - first,
                                 elapsed: performance.now() - start }), ms);
    }), seconds * 1000);
    const speed = 100;
    const count = frames.steps / speed;
    console.log(`${width}x${height} ${look.padEnd(8)} ${pacing.padEnd(14)} ` +
                `${(frames.elapsed / count).toFixed(2)} ms per frame (${(count / frames.elapsed * 1000).toFixed(1)} fps)`);
    await tab.close();
  }
  await browser.close();
}
await server.close();
