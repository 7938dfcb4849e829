// SPDX-License-Identifier: MIT
// The browser page's tests in Chromium, Firefox ESR and WebKitGTK, a group of cases per run
// in one browser of the engine (and one for each set of visitor's preferences a case asks
// for), each case on a server of its own (a fresh origin: its own storage and service
// worker):
//   node run.mjs --list                  the groups for each engine, and the cases an engine
//                                        cannot run with the reason
//   node run.mjs --engine E --cases A,B --page DIR --render PURUNIMO-RENDER --data DIR --work DIR
import fs from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { execFileSync } from 'node:child_process';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) => {
  if (arg.startsWith('--')) pairs.push([arg.slice(2), all[i + 1]?.startsWith('--') ? true : all[i + 1] ?? true]);
  return pairs;
}, []));

// The renderer's picture against the page's still of the same settings, time and size.
const stills = {
  defaults: 'time=1300',
  tone0_grid24_sizes: 'tone=0&grid=24&size1=45&size2=15&size3=35&time=5000',
  tone2_grid40_wireframe: 'tone=2&grid=40&wireframe=1&speed=300&time=777777',
};
// Each case: its group, the means it cannot do without (see engines.mjs), and the
// browser it runs in first (the visitor's preferences given at launch).
const cases = {
  ...Object.fromEntries(Object.entries(stills).map(([name, query]) =>
    [`still_${name}`, { group: 'stills', run: (t) => stillCase(t, query) }])),
  query_errors: { group: 'links', run: queryErrors },
  address_follows_panel_and_copies: { group: 'links', run: sharing },
  link_values_stored_only_when_changed: { group: 'links', run: linkStorage },
  storage_keeps_settings: { group: 'links', run: storage },
  settings_file_shift_jis: { group: 'files', run: settingsFile },
  settings_files_in_utf8_and_utf16: { group: 'files', run: otherEncodings },
  bad_settings_files: { group: 'files', run: badSettingsFiles },
  saved_file_bytes: { group: 'files', run: savedFileBytes },
  animation_paced_and_stopped_while_hidden: { group: 'saver', run: animation },
  saver_mode_ends_on_key_or_button: { group: 'saver', run: saverMode },
  context_lost_and_restored: { group: 'saver', run: contextLoss },
  reduced_motion_pause_and_space: { group: 'saver', run: motion, browser: { reducedMotion: true } },
  first_visit_loading_and_file_control: { group: 'saver', run: firstVisit },
  opens_from_a_folder: { group: 'places', run: fromFolder },
  webgl_missing: { group: 'places', run: webglMissing, browser: { webgl: false } },
  installable_and_offline: { group: 'places', run: installable },
  phone_nothing_overflows: { group: 'devices', run: phones, needs: ['phone'], browser: { touch: true } },
  remote_arrows_reach_every_control: { group: 'devices', run: remote },
  remote_arrows_with_spatial_navigation: { group: 'devices', run: remote, needs: ['spatial-navigation'],
                                           browser: { spatialNavigation: true } },
  panel_fold_shows_its_marker: { group: 'words', run: fold },
  japanese_panel_for_japanese_browser: { group: 'words', run: japanese, browser: { language: 'ja' } },
  axe_finds_nothing: { group: 'words', run: accessibility },
};
const engineNames = ['chromium', 'firefox', 'webkit'];

if (args.list) {
  const { lacking } = await import('./engines.mjs');
  for (const engine of engineNames) {
    const groups = new Map();
    for (const [name, { group, needs = [] }] of Object.entries(cases)) {
      const missing = needs.find((means) => lacking[engine][means]);
      if (missing) console.log(`${engine} skip ${name} ${lacking[engine][missing]}`);
      else groups.set(group, [...(groups.get(group) || []), name]);
    }
    for (const [group, names] of groups) console.log(`${engine} ${group} ${names.join(',')}`);
  }
  process.exit(0);
}
const h = await import('./harness.mjs');
const { check, waitFor, messages, errorsOf } = h;

// The hack's option names are the query's, so the renderer takes the same settings.
function render(query, width, height, out) {
  const options = [...new URLSearchParams(query)].filter(([name]) => name !== 'still').flatMap(
    ([name, value]) => name === 'wireframe' ? (value === '1' ? ['--wireframe'] : []) : [`--${name}`, value]);
  execFileSync(args.render, [...options, '--size', `${width}x${height}`, '--out', out]);
  return h.readPng(out);
}

async function stillCase({ url, browser }, query) {
  const [width, height] = [320, 240];
  const tab = await h.openPage(browser, `${url}?${query}&still=1`, width, height);
  // At the canvas's own size: an engine's least window may be larger than asked for.
  const shown = await h.canvasPng(tab);
  const reference = render(query, shown.width, shown.height, path.join(work, 'renderer.png'));
  h.writePng(path.join(work, 'page.png'), shown);
  const { differing, largest, pixels } = h.compare(shown, reference);
  console.log(`${differing} of ${pixels} pixels differ by more than 8 (largest difference ${largest})`);
  // Only silhouette and line edges may be rasterised apart; pictures in work folder.
  const share = query.includes('wireframe=1') ? 0.01 : 0.002;
  check(differing <= pixels * share, `the page's still differs from the renderer's picture: ${work}`);
  check((await messages(tab)).length === 0, `messages on a good link: ${await messages(tab)}`);
  check((await errorsOf(tab)).length === 0, `page errors: ${await errorsOf(tab)}`);
}

// The panel's values in the settings file's order (whatever order the driver gives keys in).
async function panelValues(tab) {
  const order = ['tone', 'grid', 'wireframe', 'speed', 'size1', 'size2', 'size3'];
  const values = await tab.evaluate(() => {
    const values = {};
    for (const input of document.querySelectorAll('#settings input')) {
      if (input.type === 'radio') {
        if (input.checked) values[input.name] = Number(input.value);
      } else if (input.type === 'checkbox') {
        values[input.name] = input.checked ? 1 : 0;
      } else {
        values[input.name] = Number(input.parentElement.querySelector('output').textContent);
      }
    }
    return values;
  });
  return Object.fromEntries(order.filter((name) => name in values).map((name) => [name, values[name]]));
}

async function queryErrors({ url, browser }) {
  const bad = await h.openPage(browser, `${url}?tone=red&grid=99&size2=30&time=12x&still=1`);
  const lines = await messages(bad);
  const expected = [
    'The link\'s tone="red" is not a whole number from 0 to 2; tone 1 is used.',
    'The link\'s grid="99" is not a whole number from 5 to 40; grid 31 is used.',
    'The link\'s time="12x" is not a whole number from -2147483648 to 2147483647; time 0 is used.',
  ];
  check(JSON.stringify(lines) === JSON.stringify(expected), `messages: ${JSON.stringify(lines)}`);
  const values = await panelValues(bad);
  check(values.tone === 1 && values.grid === 31 && values.size2 === 30 && values.speed === 100,
        `panel: ${JSON.stringify(values)}`);
  // Nothing else changed: the same picture as the link without the bad values.
  const good = await h.openPage(browser, `${url}?size2=30&still=1`);
  const { differing } = h.compare(await h.canvasPng(bad), await h.canvasPng(good), 0);
  check(differing === 0, `${differing} pixels differ from the picture without the bad values`);
  check((await messages(good)).length === 0, 'messages on a good link');
  for (const [query, line] of [['still=2', 'The link\'s still="2" is not 0 or 1; still 0 is used.'],
                               ['size3=', 'The link\'s size3="" is not a whole number from 10 to 50; size3 25 is used.'],
                               ['wireframe=yes', 'The link\'s wireframe="yes" is not 0 or 1; wireframe 0 is used.'],
                               ['Grid=10', 'The link\'s "Grid" is not one of tone, grid, wireframe, speed, size1, size2, size3, time, still; it is ignored (did you mean grid?).'],
                               ['colour=2', 'The link\'s "colour" is not one of tone, grid, wireframe, speed, size1, size2, size3, time, still; it is ignored.'],
                               ['grid=12&speed=20&grid=13&grid=14', 'The link gives grid 3 times; the first, "12", is used.']]) {
    const tab = await h.openPage(browser, `${url}?${query}`);
    const shown = await messages(tab);
    check(shown.length === 1 && shown[0] === line, `${query}: ${JSON.stringify(shown)}`);
    await tab.close();
  }
}

// A settings file as the Windows dialog writes it, built from the checked-in one's key
// lines (Shift-JIS) with other value texts and line ends.
const golden = () => fs.readFileSync(path.join(args.data, 'golden', 'grid12_tone2_sizes35_20_15.ini'));
function iniBytes(values, lineEnd = '\r\n', extra = '') {
  const lines = golden().toString('latin1').split('\r\n').filter(Boolean);
  const keyLines = lines.slice(1).map((line, i) => line.slice(0, line.indexOf('=') + 1) + values[i]);
  return Buffer.from(extra + [lines[0], ...keyLines].join(lineEnd) + lineEnd, 'latin1');
}
const fileName = 'ぷるにも.ini';
function plant(name, bytes) {
  const folder = fs.mkdtempSync(path.join(work, 'file-'));
  const file = path.join(folder, name);
  fs.writeFileSync(file, bytes);
  return file;
}
async function open(tab, file) {
  const before = (await messages(tab)).length;
  const input = await tab.$('#open-file');
  await input.uploadFile(file);
  await waitFor(async () => (await messages(tab)).length > before, 'no message after choosing a file');
  return (await messages(tab)).at(-1);
}
async function storedSettings(tab) {
  return tab.evaluate(() => localStorage.getItem('purunimo.settings'));
}

async function settingsFile({ url, browser }) {
  const tab = await h.openPage(browser, `${url}?time=2000&still=1`);
  const line = await open(tab, plant(fileName, golden()));
  check(line === `Settings read from "${fileName}".`, `message: ${line}`);
  const values = await panelValues(tab);
  check(JSON.stringify(values) === JSON.stringify({ tone: 2, grid: 12, wireframe: 0, speed: 100, size1: 35, size2: 20, size3: 15 }),
        `panel: ${JSON.stringify(values)}`);
  // The picture is the renderer's for the same file.
  const shown = await h.canvasPng(tab);
  const reference = render(`settings=${path.join(args.data, 'golden', 'grid12_tone2_sizes35_20_15.ini')}&time=2000`,
                           shown.width, shown.height, path.join(work, 'renderer.png'));
  const { differing, pixels } = h.compare(shown, reference);
  check(differing <= pixels * 0.01, `${differing} pixels differ from the renderer's picture of the file`);
  // Kept for the next visit.
  const reloaded = await h.openPage(browser, `${url}?still=1`);
  check((await panelValues(reloaded)).grid === 12, 'the file\'s settings were not stored');
}

// The dialog's file as editors save it (UTF-8 with and without a mark, UTF-16 with one):
// read as its Shift-JIS original, and saved back as that original, saying so.
async function otherEncodings({ url, browser }) {
  const text = new TextDecoder('shift_jis').decode(golden());
  const swap = (buffer) => { const b = Buffer.from(buffer); b.swap16(); return b; };
  const cases = [
    ['utf-8', 'UTF-8', Buffer.from(text, 'utf8')],
    ['utf-8-bom', 'UTF-8 with a byte order mark', Buffer.from(`\ufeff${text}`, 'utf8')],
    ['utf-16le', 'UTF-16, little-endian', Buffer.from(`\ufeff${text}`, 'utf16le')],
    ['utf-16be', 'UTF-16, big-endian', swap(Buffer.from(`\ufeff${text}`, 'utf16le'))],
  ];
  const tab = await h.openPage(browser, `${url}?still=1`);
  for (const [name, shown, bytes] of cases) {
    const line = await open(tab, plant(fileName, bytes));
    check(line === `Settings read from "${fileName}" (${shown}).`, `${name}: ${line}`);
    check(JSON.stringify(await panelValues(tab)) === JSON.stringify({ tone: 2, grid: 12, wireframe: 0, speed: 100, size1: 35, size2: 20, size3: 15 }),
          `${name}: panel ${JSON.stringify(await panelValues(tab))}`);
    check((await download(tab)).equals(golden()), `${name}: the saved file is not the Shift-JIS original`);
    await waitFor(async () => (await messages(tab)).at(-1) ===
      `Saved as the Shift-JIS file the Windows saver reads; "${fileName}" was ${shown}.`, `${name}: ${(await messages(tab)).at(-1)}`);
  }
  // The Shift-JIS original itself is saved without that line.
  await open(tab, plant(fileName, golden()));
  const before = (await messages(tab)).length;
  await download(tab);
  await sleep(200);
  check((await messages(tab)).length === before, `after saving a Shift-JIS file: ${(await messages(tab)).slice(before)}`);
}

async function badSettingsFiles({ url, browser }) {
  const tab = await h.openPage(browser, `${url}?grid=20&still=1`);
  const before = await h.canvasPng(tab);
  const values = await panelValues(tab);
  const stored = await storedSettings(tab);
  const picture = fs.readFileSync(path.join(args.data, 'golden', 'render_tone0_t1300_320x240.png'));
  const large = Buffer.concat([golden(), Buffer.alloc(70000, 0x20)]);
  const cases = [
    [plant('picture.png', picture), '"picture.png" is not a settings file (none of the seven settings under [Section]); nothing was changed.'],
    [plant('other.ini', Buffer.from('[Other]\r\ngrid=5\r\n')), '"other.ini" is not a settings file (none of the seven settings under [Section]); nothing was changed.'],
    [plant(fileName, large), `"${fileName}" is too large for a settings file (${large.length} bytes, at most 65536); nothing was changed.`],
  ];
  for (const [file, expected] of cases) {
    const line = await open(tab, file);
    check(line === expected, `message: ${line}`);
    check(JSON.stringify(await panelValues(tab)) === JSON.stringify(values), 'the panel changed');
    check(await storedSettings(tab) === stored, 'the stored settings changed');
    check(h.compare(await h.canvasPng(tab), before, 0).differing === 0, 'the picture changed');
  }
}

// The saved file as the browser wrote it into its downloads folder, taken out of it so that
// the next one has the same name.
async function download(tab) {
  const folder = tab.browser().downloads;
  await tab.click('#save-file');
  let file = null;
  await waitFor(() => {
    const names = fs.readdirSync(folder);
    const done = names.filter((name) => !/\.(part|crdownload)$/.test(name) && fs.statSync(path.join(folder, name)).size > 0);
    if (names.length === 1 && done.length === 1) file = path.join(folder, done[0]);
    return file !== null;
  }, `no ${fileName} saved (folder holds ${fs.readdirSync(folder)})`);
  const bytes = fs.readFileSync(file);
  fs.rmSync(file);
  check(path.basename(file) === fileName, `saved as ${path.basename(file)}`);
  return bytes;
}

async function savedFileBytes({ url, browser }) {
  // A file the dialog wrote comes back byte for byte.
  const tab = await h.openPage(browser, `${url}?still=1`);
  await open(tab, plant(fileName, golden()));
  check((await download(tab)).equals(golden()), 'the saved file differs from the one read');
  // A hand-edited one: LF line ends, another section, a tone outside 0 to 2, a grid above
  // its bar, a fractional speed and size. OK writes the stored tone back, a bar's minimum
  // for a value outside its bar, and whole numbers rounded half to even.
  await open(tab, plant(fileName, iniBytes(['5', '45', '0', ' 12.9 ', '30.5', '31.5', '22'], '\n', '[Other]\nx=1\n')));
  const saved = await download(tab);
  const expected = iniBytes([' 5', ' 5', ' 0', ' 12', ' 30', ' 32', ' 22']);
  check(saved.equals(expected), `saved ${saved.toString('hex')}, expected ${expected.toString('hex')}`);
  // The panel's own values after a move of the grid bar.
  const fresh = await h.openPage(browser, `${url}?tone=0&grid=12&wireframe=1&speed=300&size1=10&size2=50&size3=33&still=1`);
  const bytes = await download(fresh);
  const wanted = iniBytes([' 0', ' 12', ' 1', ' 300', ' 10', ' 50', ' 33']);
  check(bytes.equals(wanted), `saved ${bytes.toString('hex')}`);
}

async function storage({ url, browser }) {
  const tab = await h.openPage(browser, `${url}?still=1`);
  await tab.focus('input[name=grid]');
  await tab.keyboard.press('ArrowRight');
  await tab.keyboard.press('ArrowRight');
  await tab.click('input[name=wireframe]');
  check((await panelValues(tab)).grid === 33, 'the grid bar did not move');
  const again = await h.openPage(browser, `${url}?still=1`);
  let values = await panelValues(again);
  check(values.grid === 33 && values.wireframe === 1, `not kept: ${JSON.stringify(values)}`);
  // A link's values are shown but not stored.
  await h.openPage(browser, `${url}?grid=10&still=1`);
  values = await panelValues(await h.openPage(browser, `${url}?still=1`));
  check(values.grid === 33, `a link's value was stored: ${JSON.stringify(values)}`);
}

const frameTime = (tab) => tab.evaluate(() => Number(document.body.dataset.frameTime));

async function animation({ url, browser, lacks }) {
  const tab = await h.openPage(browser, `${url}?speed=50&time=1000`);
  await waitFor(async () => (await frameTime(tab)) >= 1000 + 50 * 5, 'the animation does not advance');
  const t = await frameTime(tab);
  check((t - 1000) % 50 === 0, `time ${t} is not a whole number of steps after 1000`);
  // Another tab in front hides this one: it stops drawing, and goes on once shown again.
  if (!lacks('hidden-tab', 'the stop while hidden')) {
    const other = await browser.newPage();
    await other.bringToFront();
    await waitFor(() => tab.evaluate(() => document.hidden), 'the page was not hidden');
    const hidden = await frameTime(tab);
    await new Promise((resolve) => setTimeout(resolve, 500));
    check((await frameTime(tab)) === hidden, 'the page drew while hidden');
    await tab.bringToFront();
    await waitFor(async () => (await frameTime(tab)) > hidden, 'the animation did not resume');
  }
  // A still draws its one frame and nothing after it.
  const still = await h.openPage(browser, `${url}?speed=50&time=1000&still=1`);
  await new Promise((resolve) => setTimeout(resolve, 300));
  check((await frameTime(still)) === 1000, 'the still moved on');
}

async function saverMode({ url, browser, lacks }) {
  // The browser's own wake locks, each one the page takes noted on the way.
  const noteWakeLocks = () => {
    const request = navigator.wakeLock.request.bind(navigator.wakeLock);
    window.wakeLocks = [];
    navigator.wakeLock.request = async (type) => {
      const lock = await request(type);
      window.wakeLocks.push(lock);
      return lock;
    };
  };
  const tab = await h.openPage(browser, `${url}?speed=50`, 640, 480, noteWakeLocks);
  const locking = !lacks('wake-lock', 'the screen kept awake');
  const state = () => tab.evaluate(() => ({
    fullscreen: document.fullscreenElement !== null,
    cursor: getComputedStyle(document.getElementById('saver')).cursor,
    panel: getComputedStyle(document.getElementById('panel')).display,
    awake: window.wakeLocks.filter((lock) => !lock.released).length,
    locks: window.wakeLocks.length,
  }));
  for (const end of ['key', 'button']) {
    await tab.click('#saver-mode');
    await waitFor(async () => (await state()).fullscreen, 'saver mode is not full screen');
    if (locking) await waitFor(async () => (await state()).awake === 1, 'no wake lock in saver mode');
    let s = await state();
    check(s.cursor === 'none' && s.panel === 'none', `in saver mode: ${JSON.stringify(s)}`);
    await tab.mouse.move(10, 10);
    await tab.mouse.move(200, 150, { steps: 5 });
    await new Promise((resolve) => setTimeout(resolve, 200));
    check((await state()).fullscreen, 'moving the mouse ended saver mode');
    if (end === 'key') await tab.keyboard.press('q');
    else await tab.mouse.click(100, 100, { button: 'right' });
    await waitFor(async () => !(await state()).fullscreen, `a ${end} did not end saver mode`);
    if (locking) await waitFor(async () => (await state()).awake === 0, 'the wake lock was kept after saver mode');
    s = await state();
    check(s.cursor !== 'none' && s.panel !== 'none', `after saver mode: ${JSON.stringify(s)}`);
    check(await tab.evaluate(() => document.activeElement.id) === 'saver-mode', 'focus is not back on "Saver mode"');
  }
}

// Opened straight from the folder (file://), the page draws what it draws when served.
async function fromFolder({ url, browser, lacks }) {
  const query = '?tone=0&time=4000&still=1';
  const local = await h.openPage(browser, `file://${path.join(page, 'index.html')}${query}`);
  const served = await h.openPage(browser, `${url}${query}`);
  const { differing } = h.compare(await h.canvasPng(local), await h.canvasPng(served), 0);
  check(differing === 0, `${differing} pixels differ between the page from the folder and served`);
  check((await messages(local)).length === 0, `messages: ${await messages(local)}`);
  if (!lacks('folder-errors', 'that the page from the folder has no errors')) {
    check((await errorsOf(local)).length === 0, `page errors: ${await errorsOf(local)}`);
  }
}

async function webglMissing({ url, browser }) {
  const tab = await h.openPage(browser, `${url}`);
  const lines = await messages(tab);
  check(lines.some((line) => line.startsWith('WebGL is missing')), `messages: ${JSON.stringify(lines)}`);
  check((await tab.$$('#settings input')).length > 0, 'no panel without WebGL');
  check((await errorsOf(tab)).length === 0, `page errors: ${await errorsOf(tab)}`);
}

// A lost context stops the drawing and says so; once restored, the same picture from the
// same time comes back, and the animation goes on.
async function contextLoss({ url, browser, lacks }) {
  const loseAndRestore = async (tab) => {
    await tab.evaluate(() => { window.loseContext = document.getElementById('saver').getContext('webgl').getExtension('WEBGL_lose_context'); window.loseContext.loseContext(); });
    await waitFor(() => tab.evaluate(() => document.body.dataset.context === 'lost'), 'the page did not see the loss');
  };
  const restore = async (tab) => {
    await tab.evaluate(() => window.loseContext.restoreContext());
    await waitFor(() => tab.evaluate(() => document.body.dataset.context === 'restored'), 'the context did not come back');
  };
  const warnings = [];
  const still = await h.openPage(browser, `${url}?tone=2&time=3000&still=1`);
  if (!lacks('console-warnings', 'that the loss and the restore warn of nothing')) {
    still.on('console', (message) => message.type() === 'warning' && warnings.push(message.text()));
  }
  const before = await h.canvasPng(still);
  await loseAndRestore(still);
  const lines = await messages(still);
  check(lines.length === 1 && lines[0].includes('graphics'), `while lost: ${JSON.stringify(lines)}`);
  await restore(still);
  const { differing } = h.compare(await h.canvasPng(still), before, 0);
  check(differing === 0, `${differing} pixels differ from the picture before the loss`);
  check((await messages(still)).length === 0, `messages after the restore: ${await messages(still)}`);
  check(warnings.length === 0 && (await errorsOf(still)).length === 0, `warnings ${warnings}, errors ${await errorsOf(still)}`);

  const moving = await h.openPage(browser, `${url}?speed=50&time=1000`);
  await loseAndRestore(moving);
  const lostAt = await frameTime(moving);
  await new Promise((resolve) => setTimeout(resolve, 300));
  check((await frameTime(moving)) === lostAt, 'the page drew while the context was lost');
  await restore(moving);
  await waitFor(async () => (await frameTime(moving)) > lostAt, 'the animation did not go on');
  check((await frameTime(moving)) - lostAt < 50 * 30, 'the time jumped over the lost spell');
  check((await errorsOf(moving)).length === 0, `page errors: ${await errorsOf(moving)}`);
}

const address = (tab) => tab.evaluate(() => location.search);
const focused = (tab) => tab.evaluate(() => {
  const element = document.activeElement;
  return element === document.body ? 'body' : element.name || element.id || element.tagName.toLowerCase();
});
const fullScreen = (tab) => tab.evaluate(() => document.fullscreenElement !== null);

// The address holds what differs from the defaults, in step with the panel; it opens the
// same look, and the copy-link control puts it on the clipboard.
async function sharing({ url, browser, engine, lacks }) {
  if (engine === 'chromium') {
    await browser.defaultBrowserContext().overridePermissions(url.replace(/\/$/, ''),
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  }
  const tab = await h.openPage(browser, `${url}?size2=40&still=1`);
  const steps = [
    [async () => {}, '?size2=40&still=1'],
    [async () => { await tab.focus('input[name=grid]'); await tab.keyboard.press('ArrowRight'); }, '?grid=32&size2=40&still=1'],
    [() => tab.click('input[name=wireframe]'), '?grid=32&wireframe=1&size2=40&still=1'],
    [() => tab.click('input[name=tone][value="0"]'), '?tone=0&grid=32&wireframe=1&size2=40&still=1'],
    // Back at its default, a value leaves the address.
    [async () => { await tab.focus('input[name=grid]'); await tab.keyboard.press('ArrowLeft'); }, '?tone=0&wireframe=1&size2=40&still=1'],
  ];
  for (const [act, expected] of steps) {
    await act();
    const shown = await address(tab);
    check(shown === expected, `address ${shown}, expected ${expected}`);
  }
  const shared = await h.openPage(browser, `${url}${await address(tab)}`);
  check(h.compare(await h.canvasPng(shared), await h.canvasPng(tab), 0).differing === 0,
        'the address does not open the same look');
  await tab.bringToFront();
  await tab.click('#copy-link');
  await waitFor(async () => (await messages(tab)).includes('The link to this look is copied.'), `messages: ${await messages(tab)}`);
  if (!lacks('clipboard', 'the copied link read back from the clipboard')) {
    const copied = await tab.evaluate(() => navigator.clipboard.readText());
    check(copied === await tab.evaluate(() => location.href), `copied ${copied}`);
  }
  await tab.click('#defaults');
  check(await address(tab) === '?still=1', `after Defaults: ${await address(tab)}`);
}

// A link's values are not stored by opening it; a change stores that change only.
async function linkStorage({ url, browser }) {
  const tab = await h.openPage(browser, `${url}?grid=10&size1=40&still=1`);
  check(await storedSettings(tab) === null, 'opening a link stored its values');
  await tab.focus('input[name=speed]');
  await tab.keyboard.press('ArrowRight');
  const stored = JSON.parse(await storedSettings(tab));
  check(stored.speed === 101 && stored.grid === 31 && stored.size1 === 30, `stored ${JSON.stringify(stored)}`);
  check(await address(tab) === '?grid=10&speed=101&size1=40&still=1', `address ${await address(tab)}`);
  const values = await panelValues(await h.openPage(browser, `${url}?still=1`));
  check(values.speed === 101 && values.grid === 31 && values.size1 === 30, `next visit: ${JSON.stringify(values)}`);
}

// A phone in both orientations, down to 320 px: nothing wider than the screen, targets of
// 24 px at least (buttons 44), every help text on screen, the canvas at device pixels;
// a tap ends saver mode and lands on nothing else.
async function phones({ url, browser }) {
  for (const [width, height] of [[390, 844], [844, 390], [320, 568], [568, 320]]) {
    const tab = await h.newPage(browser);
    await tab.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await tab.goto(`${url}?still=1`);
    await tab.waitForSelector('body[data-ready]', { timeout: 20000 });
    const seen = await tab.evaluate(() => {
      const panel = document.getElementById('panel');
      const box = panel.getBoundingClientRect();
      const canvas = document.getElementById('saver');
      const controls = [...panel.querySelectorAll('summary, input, button')].filter((e) => e.getClientRects().length);
      const target = (e) => ((e.type === 'radio' || e.type === 'checkbox') ? e.closest('label') : e).getBoundingClientRect();
      const named = (e) => e.name || e.id || e.tagName;
      return {
        overflow: document.documentElement.scrollWidth - innerWidth,
        panel: [box.left, box.right, panel.scrollWidth - panel.clientWidth],
        small: controls.filter((e) => target(e).width < 24 || target(e).height < 24).map(named),
        lowButtons: controls.filter((e) => e.tagName === 'BUTTON' && target(e).height < 44).map(named),
        help: [...panel.querySelectorAll('.help')].filter((e) => {
          const r = e.getBoundingClientRect();
          return r.width > 0 && r.left >= box.left && r.right <= box.right + 0.5 && e.scrollWidth <= e.clientWidth;
        }).length,
        canvas: [canvas.width, canvas.height, Math.round(innerWidth * devicePixelRatio), Math.round(innerHeight * devicePixelRatio)],
      };
    });
    const at = `${width}x${height}: ${JSON.stringify(seen)}`;
    check(seen.overflow <= 0 && seen.panel[0] >= 0 && seen.panel[1] <= width && seen.panel[2] <= 0, `overflow at ${at}`);
    check(seen.small.length === 0 && seen.lowButtons.length === 0, `small targets at ${at}`);
    check(seen.help === 7, `help texts not all readable at ${at}`);
    check(seen.canvas[0] === seen.canvas[2] && seen.canvas[1] === seen.canvas[3], `canvas not at device pixels at ${at}`);
    if (width === 390) {
      const before = await panelValues(tab);
      await tab.tap('#saver-mode');
      await waitFor(() => tab.evaluate(() => document.body.classList.contains('saver-mode')), 'a tap did not start saver mode');
      const place = await tab.$eval('input[name=tone][value="0"]', (e) => { const r = e.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; });
      await sleep(300);
      await tab.touchscreen.tap(...place);
      await waitFor(() => tab.evaluate(() => !document.body.classList.contains('saver-mode')), 'a tap did not end saver mode');
      await sleep(300);
      check(JSON.stringify(await panelValues(tab)) === JSON.stringify(before), 'the tap that ended saver mode also changed the panel');
    }
    check((await errorsOf(tab)).length === 0, `page errors at ${width}x${height}: ${await errorsOf(tab)}`);
    await tab.close();
  }
}

// A TV remote: the arrows alone reach every control, a slider and the tones take Left and
// Right for their value, Up and Down move on; Enter starts saver mode and marks the
// wireframe; Escape and the remote's Back end saver mode with focus back on "Saver mode".
async function remote({ url, browser, lacks }) {
  const tab = await h.openPage(browser, `${url}?speed=50`, 1920, 1080);
  // Sized for a screen across the room, and inside the 5 % of each edge a TV may cut off.
  const sizes = await tab.evaluate(() => {
    const box = document.getElementById('panel').getBoundingClientRect();
    return {
      font: parseFloat(getComputedStyle(document.body).fontSize),
      lowest: Math.min(...[...document.querySelectorAll('#panel button, #panel summary, #settings input[type=range]')]
        .map((e) => e.getBoundingClientRect().height)),
      margins: [box.left / innerWidth, box.top / innerHeight, 1 - box.right / innerWidth, 1 - box.bottom / innerHeight],
    };
  });
  check(sizes.font >= 20 && sizes.lowest >= 48, `on a TV: ${JSON.stringify(sizes)}`);
  check(sizes.margins.every((margin) => margin >= 0.05 - 1e-6), `the panel is outside a TV's safe area: ${JSON.stringify(sizes)}`);
  const values = await panelValues(tab);
  await tab.keyboard.press('ArrowDown');
  check(await focused(tab) === 'saver-mode', `the first arrow went to ${await focused(tab)}`);
  const walk = async (key) => {
    const seen = [await focused(tab)];
    for (let i = 0; i < 30; ++i) {
      await tab.keyboard.press(key);
      const now = await focused(tab);
      if (now === seen.at(-1)) break;
      seen.push(now);
    }
    return seen;
  };
  const up = await walk('ArrowUp');
  const down = await walk('ArrowDown');
  const expected = ['panel-title', 'tone', 'grid', 'wireframe', 'speed', 'size1', 'size2', 'size3',
                    'saver-mode', 'pause', 'defaults', 'open-button', 'save-file', 'copy-link'];
  check(JSON.stringify(down) === JSON.stringify(expected), `down: ${JSON.stringify(down)}`);
  check(JSON.stringify(up) === JSON.stringify(expected.slice(0, 9).reverse()), `up: ${JSON.stringify(up)}`);
  check(JSON.stringify(await panelValues(tab)) === JSON.stringify(values), 'moving through the panel changed a value');
  // Left goes back along the buttons, and stops at the bar above them, which takes it.
  const left = await walk('ArrowLeft');
  check(JSON.stringify(left) === JSON.stringify(expected.slice(7).reverse()), `left: ${JSON.stringify(left)}`);
  check((await panelValues(tab)).size3 === values.size3 - 1, 'the bar did not take Left');
  const press = async (key, times = 1) => { for (let i = 0; i < times; ++i) await tab.keyboard.press(key); };
  await press('ArrowUp', 7);
  check(await focused(tab) === 'panel-title', `seven up from the last bar: ${await focused(tab)}`);
  await press('ArrowDown', 2);
  await press('ArrowRight');
  check(await focused(tab) === 'grid' && (await panelValues(tab)).grid === 32, 'Right on the grid bar');
  await press('ArrowUp');
  await press('ArrowRight');
  check(await focused(tab) === 'tone' && (await panelValues(tab)).tone === 2, 'Right on the tones');
  await press('ArrowDown', 2);
  await press('Enter');
  check(await focused(tab) === 'wireframe' && (await panelValues(tab)).wireframe === 1, 'Enter on the wireframe mark');
  await press('ArrowDown', 5);
  check(await focused(tab) === 'saver-mode', `five down from the mark: ${await focused(tab)}`);
  const back = async () => {
    const cdp = await tab.createCDPSession();
    for (const type of ['rawKeyDown', 'keyUp']) {
      await cdp.send('Input.dispatchKeyEvent', { type, key: 'GoBack', windowsVirtualKeyCode: 461, nativeVirtualKeyCode: 461 });
    }
  };
  const ends = [['Escape', () => press('Escape')]];
  if (!lacks('devtools', 'the remote\'s Back (key code 461)')) ends.push(['Back', back]);
  for (const [name, end] of ends) {
    await press('Enter');
    await waitFor(() => fullScreen(tab), `Enter did not start saver mode (before ${name})`);
    await sleep(200);
    await end();
    await waitFor(async () => !(await fullScreen(tab)), `${name} did not end saver mode`);
    await sleep(200);
    check(await focused(tab) === 'saver-mode', `after ${name} focus is on ${await focused(tab)}`);
    check(!(await fullScreen(tab)), `the key that ended saver mode (${name}) started it again`);
  }
  check((await errorsOf(tab)).length === 0, `page errors: ${await errorsOf(tab)}`);
}

// While the module loads, the page says so, tells what it is and offers no dead controls;
// once shown, "Saver mode" works at once. The file control is the page's own.
async function firstVisit({ url, browser, server, lacks }) {
  const tab = await h.newPage(browser);
  // A slow network: the server keeps the module back.
  const release = server.hold('purunimo.wasm');
  await tab.setViewport({ width: 640, height: 480 });
  await tab.goto(url);
  await tab.waitForSelector('#loading', { visible: true });
  const early = await tab.evaluate(() => ({
    loading: document.getElementById('loading').textContent,
    intro: document.getElementById('intro').textContent,
    shown: [...document.querySelectorAll('#panel button, #panel input')].filter((e) => e.getClientRects().length).map((e) => e.id),
  }));
  check(early.loading === 'Loading the saver…' && early.shown.length === 0, `while loading: ${JSON.stringify(early)}`);
  check(/any key, click or tap ends it/.test(early.intro) && early.intro.length < 160, `intro: ${early.intro}`);
  await sleep(500);
  release();
  await tab.waitForSelector('body[data-ready]');
  check(await tab.$('#loading') === null, 'the loading line stayed');
  await tab.click('#saver-mode');
  await waitFor(() => fullScreen(tab), '"Saver mode" did not work as soon as it was shown');
  await tab.keyboard.press('q');
  await waitFor(async () => !(await fullScreen(tab)), 'saver mode did not end');
  const control = await tab.evaluate(() => ({
    text: document.getElementById('open-button').textContent,
    native: document.getElementById('open-file').getClientRects().length,
  }));
  check(control.text === `Open ${fileName}…` && control.native === 0, `file control: ${JSON.stringify(control)}`);
  if (lacks('file-chooser', 'Enter on the file control opening the chooser')) return;
  await tab.focus('#open-button');
  // puppeteer turns the chooser's interception on without waiting for it; a key press
  // sent straight after can open the browser's own chooser instead.
  const choosing = tab.waitForFileChooser();
  await sleep(300);
  await tab.keyboard.press('Enter');
  const chooser = await choosing;
  await chooser.accept([plant(fileName, golden())]);
  await waitFor(async () => (await messages(tab)).includes(`Settings read from "${fileName}".`), `messages: ${await messages(tab)}`);
  check((await errorsOf(tab)).length === 0, `page errors: ${await errorsOf(tab)}`);
}

// Less motion asked for: the page starts still and a play control starts it; the pause
// control and Space stop and start it for anyone, Space on a button pressing the button.
async function motion({ url, browser, launch }) {
  const tab = await h.openPage(browser, `${url}?speed=50&time=1000`);
  const label = () => tab.$eval('#pause', (e) => e.textContent);
  await sleep(300);
  check(await frameTime(tab) === 1000 && await label() === 'Play', `reduced motion: ${await frameTime(tab)}, ${await label()}`);
  await tab.click('#pause');
  await waitFor(async () => (await frameTime(tab)) > 1000, 'Play did not start the animation');
  check(await label() === 'Pause', `label ${await label()}`);
  await tab.evaluate(() => document.activeElement.blur());
  for (const moving of [false, true]) {
    await tab.keyboard.press(' ');
    const t = await frameTime(tab);
    // WebKit on a busy machine can take most of a second for its first frame again.
    if (moving) await waitFor(async () => (await frameTime(tab)) > t, 'Space did not start it again');
    else {
      await sleep(300);
      check(await frameTime(tab) === t, 'Space did not pause');
    }
  }
  const other = await h.openPage(await launch(), `${url}?speed=50&time=1000`);
  await waitFor(async () => (await frameTime(other)) > 1000, 'without the preference it does not move');
  await other.focus('#pause');
  await other.keyboard.press(' ');
  await sleep(200);
  check(await other.evaluate(() => document.body.dataset.paused) === '1', 'Space on the pause button did not pause once');
  check((await errorsOf(tab)).length === 0 && (await errorsOf(other)).length === 0, `page errors: ${await errorsOf(tab)} ${await errorsOf(other)}`);
}

async function panelTexts(tab) {
  return tab.evaluate(() => {
    const texts = (selector) => [...document.querySelectorAll(selector)].map((e) => e.textContent.trim());
    return {
      lang: document.documentElement.lang,
      title: document.getElementById('panel-title').textContent,
      legend: texts('#settings legend'),
      choices: texts('.choices label'),
      names: texts('label.bar .name'),
      mark: texts('label.mark'),
      ends: texts('label.bar .end'),
      help: texts('.help'),
      buttons: texts('#controls button'),
    };
  });
}

// A browser that puts Japanese first gets the panel in Japanese, with the dialog's own
// labels; any other, English. The lumps' help texts differ only in the lump's number.
async function japanese({ url, browser, launch }) {
  const tab = await h.openPage(browser, `${url}?grid=99&still=1`, 640, 480);
  const ja = await panelTexts(tab);
  const expect = (got, wanted, what) => check(JSON.stringify(got) === JSON.stringify(wanted), `${what}: ${JSON.stringify(got)}`);
  expect([ja.lang, ja.title], ['ja', 'ぷるにもの設定'], 'language and title');
  expect(ja.legend, ['色調'], 'tone');
  expect(ja.choices, ['赤', '緑', '青'], 'tones');
  expect(ja.names, ['ｸﾞﾘｯﾄﾞｻｲｽﾞ', 'ﾚﾝﾀﾞﾘﾝｸﾞ速度', 'こぶの大きさ 1', 'こぶの大きさ 2', 'こぶの大きさ 3'], 'bars');
  expect(ja.mark, ['ﾜｲﾔｰﾌﾚｰﾑ表示'], 'wireframe');
  expect(ja.ends.slice(2), ['遅い', '速い', '小さい', '大きい', '小さい', '大きい', '小さい', '大きい'], 'bar ends');
  check(ja.buttons.every((text) => !/^[ -~]*$/.test(text)), `buttons: ${ja.buttons}`);
  const line = (await messages(tab))[0];
  check(/^リンクの grid="99" は 5 から 40 までの整数ではありません。grid は 31 にします。$/.test(line), `message: ${line}`);
  const en = await panelTexts(await h.openPage(await launch(), `${url}?still=1`));
  expect([en.lang, en.legend, en.names[0]], ['en', ['Colour tone'], 'Grid size'], 'English');
  for (const texts of [ja, en]) {
    const lumps = texts.help.slice(-3).map((text, i) => text.replace(String(i + 1), 'N'));
    check(new Set(lumps).size === 1, `lump help: ${texts.help.slice(-3)}`);
  }
  check((await errorsOf(tab)).length === 0, `page errors: ${await errorsOf(tab)}`);
}

// axe-core (from npm through the lock file) finds nothing in either language, on a
// desktop and a phone, with the message list showing.
async function accessibility({ url, launch, lacks }) {
  const axe = path.join(path.dirname(new URL(import.meta.url).pathname), 'node_modules', 'axe-core', 'axe.min.js');
  for (const [language, width, height, query] of [['en', 1024, 768, '?grid=99'], ['ja', 390, 844, '?still=1']]) {
    const phone = width < 500 && !lacks('phone', `the ${language} panel on a phone (at its window's size instead)`);
    const tab = await h.newPage(await launch(language === 'ja' ? { language } : {}));
    await tab.setViewport({ width, height, deviceScaleFactor: phone ? 3 : 1, isMobile: phone, hasTouch: phone });
    await tab.goto(`${url}${query}`);
    await tab.waitForSelector('body[data-ready]');
    await tab.evaluate((source) => {
      const script = document.createElement('script');
      script.textContent = source;
      document.head.append(script);
    }, fs.readFileSync(axe, 'utf8'));
    const found = await tab.evaluate(async () => (await axe.run()).violations.map(
      (v) => `${v.id} (${v.nodes.length}): ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`));
    check(found.length === 0, `${language} ${width}x${height}: ${found.join('; ')}`);
    check((await errorsOf(tab)).length === 0, `page errors: ${await errorsOf(tab)}`);
    await tab.close();
  }
}

// Installable (no installability errors), no failed request (a favicon among them), its
// files sent compressed, and after one visit over http it opens offline with the same
// picture.
async function installable({ url, browser, server, lacks }) {
  const tab = await h.openPage(browser, `${url}?tone=0&time=4000&still=1`);
  const head = await tab.evaluate(() => ({
    description: document.querySelector('meta[name=description]')?.content || '',
    icon: document.querySelector('link[rel=icon]')?.href || '',
  }));
  check(head.description.length > 40 && head.icon.endsWith('favicon.ico'), `head: ${JSON.stringify(head)}`);
  await waitFor(() => tab.evaluate(() => navigator.serviceWorker.controller !== null), 'no service worker took the page');
  if (!lacks('devtools', 'the installability report and the manifest\'s parse')) {
    const cdp = await tab.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, `installability: ${JSON.stringify(installabilityErrors)}`);
    const { url: manifestUrl, errors } = await cdp.send('Page.getAppManifest');
    check(manifestUrl.endsWith('manifest.webmanifest') && errors.length === 0, `manifest: ${JSON.stringify(errors)}`);
  }
  await sleep(300);
  check(server.refused.length === 0, `requests the server had no file for: ${server.refused}`);
  // What it drew came compressed: the module and the scripts as their .br or .gz.
  const plain = ['purunimo.wasm', 'purunimo.js', 'page.js', 'page.css'].filter((name) => !/^(br|gzip)$/.test(server.sent[name]));
  check(plain.length === 0, `sent uncompressed: ${plain.map((name) => `${name} (${server.sent[name]})`)}`);
  const online = await h.canvasPng(tab);
  // The network gone: nothing answers at the page's address any more.
  await server.close();
  await tab.reload();
  await tab.waitForSelector('body[data-ready]', { timeout: 20000 });
  check((await messages(tab)).length === 0, `offline: ${await messages(tab)}`);
  check(h.compare(await h.canvasPng(tab), online, 0).differing === 0, 'offline, the picture differs');
  check((await errorsOf(tab)).length === 0, `page errors: ${await errorsOf(tab)}`);
}

// A fold that shows it folds: a marker drawn beside the panel's title that turns as the
// panel opens and closes, on a control the accessibility tree calls expanded or collapsed.
async function fold({ url, browser, engine }) {
  const tab = await h.openPage(browser, `${url}?still=1`, 640, 480);
  const marker = () => tab.evaluate(() => {
    const style = getComputedStyle(document.getElementById('panel-title'), '::before');
    const box = document.getElementById('panel-title').getBoundingClientRect();
    return { open: document.getElementById('panel').open, content: style.content, transform: style.transform,
             width: parseFloat(style.borderLeftWidth) + parseFloat(style.borderRightWidth),
             height: parseFloat(style.borderTopWidth) + parseFloat(style.borderBottomWidth),
             colour: style.borderLeftColor, shown: box.width > 0 && box.height > 0 };
  });
  const open = await marker();
  await tab.click('#panel-title');
  const closed = await marker();
  check(open.open && !closed.open, `the title did not fold the panel: ${JSON.stringify([open, closed])}`);
  for (const seen of [open, closed]) {
    check(seen.content !== 'none' && seen.width >= 5 && seen.height >= 5 && seen.shown &&
          !/rgba\(.*, 0\)|transparent/.test(seen.colour), `no visible marker: ${JSON.stringify(seen)}`);
  }
  check(open.transform !== closed.transform, `the marker does not turn: ${JSON.stringify([open, closed])}`);
  if (engine === 'chromium') {
    // What a screen reader is told: the title as a disclosure control, collapsed now.
    const cdp = await tab.createCDPSession();
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const title = nodes.find((node) => node.name?.value?.includes('settings'));
    const expanded = title?.properties?.find((p) => p.name === 'expanded')?.value.value;
    check(title?.role.value === 'DisclosureTriangle' && expanded === false, `accessibility: ${JSON.stringify(title)}`);
    await tab.click('#panel-title');
    const again = (await cdp.send('Accessibility.getFullAXTree')).nodes.find((node) => node.nodeId === title.nodeId);
    check(again?.properties?.find((p) => p.name === 'expanded')?.value.value === true, `reopened: ${JSON.stringify(again)}`);
  }
  check((await errorsOf(tab)).length === 0, `page errors: ${await errorsOf(tab)}`);
}

// Last, once every case and its helpers above are defined.
const { launch: launchEngine, lacking, startXvfb } = await import('./engines.mjs');
const page = path.resolve(args.page);
const engine = args.engine;
const group = String(args.cases).split(',');
let work = null;
// Firefox's and WebKit's display, started with their first browser.
let xvfb = null;
const display = async () => {
  if (engine === 'chromium') return undefined;
  xvfb ??= startXvfb();
  return (await xvfb).display;
};
// One browser for each set of preferences the group's cases ask for, started when first
// asked for and kept for the group.
const browsers = new Map();
const launch = (options = {}) => {
  const key = JSON.stringify(options);
  if (!browsers.has(key)) {
    const downloads = fs.mkdtempSync(path.join(path.resolve(args.work), `downloads-${engine}-`));
    browsers.set(key, display().then((shown) => launchEngine(engine, { ...options, display: shown, downloads })));
  }
  return browsers.get(key);
};
// Ended from outside (ctest's time-out, ^C): what the run started goes with it.
for (const [signal, number] of [['SIGTERM', 15], ['SIGINT', 2], ['SIGHUP', 1]]) {
  process.on(signal, () => process.exit(128 + number));
}
let status = 0;
try {
  for (const name of group) {
    const test = cases[name];
    if (!test) throw new Error(`no case ${name}`);
    const missing = (test.needs || []).find((means) => lacking[engine][means]);
    if (missing) {
      console.log(`${engine} ${name}: skipped: ${lacking[engine][missing]}`);
      if (group.length === 1) status = 77;
      continue;
    }
    work = path.resolve(args.work, engine, name);
    fs.rmSync(work, { recursive: true, force: true });
    fs.mkdirSync(work, { recursive: true });
    const server = await h.serve(page, { prelude: engine === 'webkit' ? (await import('./engines.mjs')).WebDriverTab.prelude : '' });
    const lacks = (means, what) => {
      if (!lacking[engine][means]) return false;
      console.log(`${engine} ${name}: not checked here: ${what} (${lacking[engine][means]})`);
      return true;
    };
    const started = Date.now();
    try {
      const browser = await launch(test.browser);
      browser.server = server;
      await test.run({ url: server.url, browser, server, engine, lacks, launch });
      console.log(`${engine} ${name}: passed (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      console.error(`${engine} ${name}: failed: ${error.stack || error}`);
      status = 1;
    } finally {
      await server.close();
    }
  }
} finally {
  for (const browser of browsers.values()) {
    try {
      await (await browser).close();
    } catch (error) {
      console.error(`${engine}: closing a browser: ${error.message}`);
      status = 1;
    }
  }
  await (await xvfb)?.stop();
}
process.exit(status);
