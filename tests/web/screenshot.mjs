// SPDX-License-Identifier: MIT
// The README's picture of the page (docs/web.png): a still with the panel open, taken in
// Debian's headless chromium.   node screenshot.mjs --page DIR --out FILE
import path from 'node:path';
import * as h from './harness.mjs';
import { launch } from './engines.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) => {
  if (arg.startsWith('--')) pairs.push([arg.slice(2), all[i + 1]]);
  return pairs;
}, []));
const server = await h.serve(path.resolve(args.page));
const browser = await launch('chromium');
try {
  const tab = await h.openPage(browser, `${server.url}?tone=2&time=2600&still=1`, 1024, 700);
  await tab.screenshot({ path: args.out });
} finally {
  await browser.close();
  await server.close();
}
