// SPDX-License-Identifier: MIT
// The page's processor time per shown frame in headless chromium at display pacing, summed
// over the browser's process tree (/proc) and split by process, by thread and by the
// renderer's JavaScript profile; one JSON line for tools/measure-pace's page rows.
//   node pace.mjs --page DIR [--size 1024x768] [--seconds 10] [--warm-up 2] [--query Q]
//                 [--flags "--a --b"] [--saver-mode 1]   (the panel hidden, as the hack shows)
//                 [--empty 1]   (tests/web/empty instead: the same context, only cleared)
import fs from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';
import { launch } from './engines.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) => {
  if (arg.startsWith('--')) pairs.push([arg.slice(2), all[i + 1]]);
  return pairs;
}, []));
const [width, height] = (args.size || '1024x768').split('x').map(Number);
const seconds = Number(args.seconds || 10);
const warmUp = Number(args['warm-up'] || 2);
const ticks = 100;  // USER_HZ on Linux

function children() {
  const byParent = new Map();
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!byParent.has(parent)) byParent.set(parent, []);
      byParent.get(parent).push(Number(pid));
    } catch {
      // Gone meanwhile.
    }
  }
  return byParent;
}

// Processor seconds of each process under root (itself included), with its chromium type.
function tree(root) {
  const byParent = children();
  const found = new Map();
  const visit = (pid) => {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const type = (/--type=([a-z-]+)/.exec(command) || [null, 'browser'])[1];
      const utility = /--utility-sub-type=([\w.]+)/.exec(command);
      const threads = {};
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        try {
          const line = fs.readFileSync(`/proc/${pid}/task/${task}/stat`, 'utf8');
          const name = line.slice(line.indexOf('(') + 1, line.lastIndexOf(')')).replace(/(<\d+>|[\d:/]+)$/, '');
          const parts = line.slice(line.lastIndexOf(')') + 2).split(' ');
          threads[`${task} ${name}`] = (Number(parts[11]) + Number(parts[12])) / ticks;
        } catch {
          // Ended meanwhile.
        }
      }
      found.set(pid, { type: utility ? `${type} ${utility[1].split('.').at(-1)}` : type,
                       seconds: (Number(fields[11]) + Number(fields[12])) / ticks, threads });
    } catch {
      return;
    }
    for (const child of byParent.get(pid) || []) visit(child);
  };
  visit(root);
  return found;
}

const folder = args.empty ? path.join(path.dirname(new URL(import.meta.url).pathname), 'empty') : args.page;
const server = await h.serve(path.resolve(folder));
const browser = await launch('chromium', { flags: (args.flags || '').split(' ').filter(Boolean) });
try {
  const tab = await h.openPage(browser, `${server.url}?${args.query || ''}`, width, height);
  const frameTime = () => tab.evaluate(() => Number(document.body.dataset.frameTime));
  // The empty page counts its frames one by one.
  const speed = await tab.evaluate(() => Number(document.querySelector('input[name=speed]')?.value ?? 1));
  if (args['saver-mode']) await tab.click('#saver-mode');
  await new Promise((resolve) => setTimeout(resolve, warmUp * 1000));
  const cdp = await tab.createCDPSession();
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  const root = browser.process().pid;
  const before = tree(root);
  const t0 = await frameTime();
  const start = process.hrtime.bigint();
  await cdp.send('Profiler.start');
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const { profile } = await cdp.send('Profiler.stop');
  const t1 = await frameTime();
  const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  const after = tree(root);
  const frames = (t1 - t0) / speed;
  const byType = {};
  for (const [pid, { type, seconds: used }] of after) {
    byType[type] = (byType[type] || 0) + used - (before.get(pid)?.seconds ?? 0);
  }
  const total = Object.values(byType).reduce((sum, used) => sum + used, 0);
  // Threads by name (numbered workers counted together), in the heaviest processes.
  const byThread = {};
  for (const [pid, { type, threads }] of after) {
    for (const [key, used] of Object.entries(threads)) {
      const name = `${type}: ${key.slice(key.indexOf(' ') + 1)}`;
      byThread[name] = (byThread[name] || 0) + used - (before.get(pid)?.threads[key] ?? 0);
    }
  }
  // The renderer's main thread, by self time: wasm functions, the page's own scripts, GC.
  const self = new Map();
  const interval = new Map();
  profile.samples.forEach((id, i) => interval.set(id, (interval.get(id) || 0) + (profile.timeDeltas[i] || 0)));
  const split = { module: 0, page: 0, gc: 0, idle: 0, program: 0, other: 0 };
  for (const node of profile.nodes) {
    const us = interval.get(node.id) || 0;
    const { functionName, url } = node.callFrame;
    const kind = url.startsWith('wasm://') ? 'module'
      : /\/(page|focus|words)\.js$/.test(url) ? 'page'
        : /\/purunimo\.(js|wasm)$/.test(url) ? 'module'
          : functionName === '(garbage collector)' ? 'gc'
            : functionName === '(idle)' ? 'idle'
              : functionName === '(program)' ? 'program' : 'other';
    split[kind] += us;
    self.set(functionName, (self.get(functionName) || 0) + us);
  }
  const perFrame = (us) => Number((us / 1000 / frames).toFixed(2));
  console.log(JSON.stringify({
    size: `${width}x${height}`, query: args.query || '', flags: args.flags || '', empty: Boolean(args.empty),
    saver_mode: Boolean(args['saver-mode']),
    frames_per_second: Number((frames / elapsed).toFixed(1)),
    cores: Number((total / elapsed).toFixed(2)),
    ms_per_frame: Number((1000 * total / frames).toFixed(1)),
    ms_per_frame_by_process: Object.fromEntries(Object.entries(byType)
      .map(([type, used]) => [type, Number((1000 * used / frames).toFixed(1))])),
    threads_ms_per_frame: Object.fromEntries(Object.entries(byThread).sort((x, y) => y[1] - x[1])
      .slice(0, 6).map(([name, used]) => [name, Number((1000 * used / frames).toFixed(1))])),
    main_thread_ms_per_frame: Object.fromEntries(Object.entries(split).map(([kind, us]) => [kind, perFrame(us)])),
    heaviest_functions: [...self].filter(([name]) => !name.startsWith('(')).sort((a, b) => b[1] - a[1])
      .slice(0, 6).map(([name, us]) => `${name || '(anonymous)'} ${perFrame(us)} ms`),
  }));
  await tab.close();
} finally {
  await browser.close();
  await server.close();
}
