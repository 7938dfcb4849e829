// SPDX-License-Identifier: MIT
// Lighthouse's four categories for the page as released, served as docs/web.md says (each
// text file sent as its .br or .gz), in Debian's chromium, for a phone (Lighthouse's own
// throttled mobile) and a desktop, each run the given number of times; prints a table row
// per form factor with each category's lowest and highest score, and keeps the reports.
//   node run.mjs --page DIR --out DIR [--runs 3]
import fs from 'node:fs';
import path from 'node:path';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { serve } from '../../tests/web/harness.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) => {
  if (arg.startsWith('--')) pairs.push([arg.slice(2), all[i + 1]]);
  return pairs;
}, []));
const runs = Number(args.runs || 3);
const here = path.dirname(new URL(import.meta.url).pathname);
const cli = path.join(here, 'node_modules', 'lighthouse', 'cli', 'index.js');
const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
fs.mkdirSync(args.out, { recursive: true });

const server = await serve(path.resolve(args.page));
try {
  console.log(`| form factor | ${categories.join(' | ')} | first contentful paint | largest contentful paint | total blocking time |`);
  console.log(`|---|${categories.map(() => '---|').join('')}---|---|---|`);
  for (const form of ['mobile', 'desktop']) {
    const scores = Object.fromEntries(categories.map((c) => [c, []]));
    const metrics = { 'first-contentful-paint': [], 'largest-contentful-paint': [], 'total-blocking-time': [] };
    for (let run = 1; run <= runs; ++run) {
      const report = path.join(args.out, `${form}-${run}.json`);
      await promisify(execFile)(process.execPath, [cli, server.url, `--chrome-flags=${flags.join(' ')}`,
        '--output=json', `--output-path=${report}`, `--only-categories=${categories.join(',')}`,
        '--quiet', ...(form === 'desktop' ? ['--preset=desktop'] : [])],
        { env: { ...process.env, CHROME_PATH: '/usr/bin/chromium' }, maxBuffer: 1 << 26 });
      const result = JSON.parse(fs.readFileSync(report, 'utf8'));
      for (const c of categories) scores[c].push(Math.round(100 * result.categories[c].score));
      for (const m of Object.keys(metrics)) metrics[m].push(result.audits[m].numericValue);
      const failing = Object.values(result.audits).filter((a) => a.scoreDisplayMode === 'error').map((a) => a.id);
      if (failing.length) console.error(`${form} run ${run}: audits that ended in an error: ${failing.join(', ')}`);
    }
    const span = (values, unit = '', digits = 0) => {
      const [low, high] = [Math.min(...values), Math.max(...values)].map((v) => v.toFixed(digits));
      return low === high ? `${low}${unit}` : `${low}–${high}${unit}`;
    };
    console.log(`| ${form} | ${categories.map((c) => span(scores[c])).join(' | ')} | ` +
                `${span(metrics['first-contentful-paint'].map((v) => v / 1000), ' s', 1)} | ` +
                `${span(metrics['largest-contentful-paint'].map((v) => v / 1000), ' s', 1)} | ` +
                `${span(metrics['total-blocking-time'], ' ms')} |`);
  }
} finally {
  await server.close();
}
