// The browser page's tests in Debian's headless chromium, one case per run:
//   node run.mjs --list
//   node run.mjs --case NAME --page DIR --render PURUNIMO-RENDER --data DIR --work DIR
import fs from 'node:fs';
import path from 'node:path';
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
const cases = {
  ...Object.fromEntries(Object.entries(stills).map(([name, query]) => [`still_${name}`, (t) => stillCase(t, query)])),
  query_errors: queryErrors,
  settings_file_shift_jis: settingsFile,
  settings_file_utf8_and_utf16: settingsFileInOtherEncodings,
  bad_settings_files: badSettingsFiles,
  saved_file_bytes: savedFileBytes,
  storage_keeps_settings: storage,
  animation_paced_and_stopped_while_hidden: animation,
  saver_mode_ends_on_key_or_button: saverMode,
  opens_from_a_folder: fromFolder,
  webgl_missing: webglMissing,
};

if (args.list) {
  console.log(Object.keys(cases).join('\n'));
  process.exit(0);
}
const h = await import('./harness.mjs');
const { check, waitFor, messages } = h;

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
  const shown = await h.canvasPng(tab);
  const reference = render(query, width, height, path.join(work, 'renderer.png'));
  h.writePng(path.join(work, 'page.png'), shown);
  const { differing, largest, pixels } = h.compare(shown, reference);
  console.log(`${differing} of ${pixels} pixels differ by more than 8 (largest difference ${largest})`);
  // Only silhouette and line edges may be rasterised apart; pictures in work folder.
  const share = query.includes('wireframe=1') ? 0.01 : 0.002;
  check(differing <= pixels * share, `the page's still differs from the renderer's picture: ${work}`);
  check((await messages(tab)).length === 0, `messages on a good link: ${await messages(tab)}`);
  check(tab.errors.length === 0, `page errors: ${tab.errors}`);
}

async function panelValues(tab) {
  return tab.evaluate(() => {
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
                               ['wireframe=yes', 'The link\'s wireframe="yes" is not 0 or 1; wireframe 0 is used.']]) {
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
  const reference = render(`settings=${path.join(args.data, 'golden', 'grid12_tone2_sizes35_20_15.ini')}&time=2000`,
                           320, 240, path.join(work, 'renderer.png'));
  const { differing, pixels } = h.compare(await h.canvasPng(tab), reference);
  check(differing <= pixels * 0.01, `${differing} pixels differ from the renderer's picture of the file`);
  // Kept for the next visit.
  const reloaded = await h.openPage(browser, `${url}?still=1`);
  check((await panelValues(reloaded)).grid === 12, 'the file\'s settings were not stored');
}

// The same file as an editor saves it in UTF-8 (with and without its mark) and UTF-16: the
// same values.
async function settingsFileInOtherEncodings({ url, browser }) {
  const text = new TextDecoder('shift_jis').decode(golden());
  const utf16 = (bigEndian) => {
    const bytes = Buffer.from(text, 'utf16le');
    if (bigEndian) bytes.swap16();
    return Buffer.concat([Buffer.from(bigEndian ? [0xfe, 0xff] : [0xff, 0xfe]), bytes]);
  };
  const forms = {
    utf8: Buffer.from(text, 'utf8'),
    utf8_mark: Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(text, 'utf8')]),
    utf16le: utf16(false),
    utf16be: utf16(true),
  };
  for (const [name, bytes] of Object.entries(forms)) {
    const tab = await h.openPage(browser, `${url}?time=2000&still=1`);
    const line = await open(tab, plant(fileName, bytes));
    check(line === `Settings read from "${fileName}".`, `${name}: message: ${line}`);
    const values = await panelValues(tab);
    check(JSON.stringify(values) === JSON.stringify({ tone: 2, grid: 12, wireframe: 0, speed: 100, size1: 35, size2: 20, size3: 15 }),
          `${name}: panel: ${JSON.stringify(values)}`);
  }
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

async function download(tab) {
  const folder = fs.mkdtempSync(path.join(work, 'saved-'));
  const cdp = await tab.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  await tab.click('#save-file');
  const file = path.join(folder, fileName);
  await waitFor(async () => fs.existsSync(file) && fs.readdirSync(folder).length === 1,
                `no ${fileName} saved (folder holds ${fs.readdirSync(folder)})`);
  return fs.readFileSync(file);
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

async function animation({ url, browser }) {
  const tab = await h.openPage(browser, `${url}?speed=50&time=1000`);
  await waitFor(async () => (await frameTime(tab)) >= 1000 + 50 * 5, 'the animation does not advance');
  const t = await frameTime(tab);
  check((t - 1000) % 50 === 0, `time ${t} is not a whole number of steps after 1000`);
  // Another tab in front hides this one: it stops drawing, and goes on once shown again.
  const other = await browser.newPage();
  await other.bringToFront();
  await waitFor(() => tab.evaluate(() => document.hidden), 'the page was not hidden');
  const hidden = await frameTime(tab);
  await new Promise((resolve) => setTimeout(resolve, 500));
  check((await frameTime(tab)) === hidden, 'the page drew while hidden');
  await tab.bringToFront();
  await waitFor(async () => (await frameTime(tab)) > hidden, 'the animation did not resume');
  // A still draws its one frame and nothing after it.
  const still = await h.openPage(browser, `${url}?speed=50&time=1000&still=1`);
  await new Promise((resolve) => setTimeout(resolve, 300));
  check((await frameTime(still)) === 1000, 'the still moved on');
}

async function saverMode({ url, browser }) {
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
    await waitFor(async () => (await state()).awake === 1, 'no wake lock in saver mode');
    let s = await state();
    check(s.cursor === 'none' && s.panel === 'none', `in saver mode: ${JSON.stringify(s)}`);
    await tab.mouse.move(10, 10);
    await tab.mouse.move(200, 150, { steps: 5 });
    await new Promise((resolve) => setTimeout(resolve, 200));
    check((await state()).fullscreen, 'moving the mouse ended saver mode');
    if (end === 'key') await tab.keyboard.press('KeyQ');
    else await tab.mouse.click(100, 100, { button: 'right' });
    await waitFor(async () => !(await state()).fullscreen, `a ${end} did not end saver mode`);
    await waitFor(async () => (await state()).awake === 0, 'the wake lock was kept after saver mode');
    s = await state();
    check(s.cursor !== 'none' && s.panel !== 'none', `after saver mode: ${JSON.stringify(s)}`);
  }
}

// Opened straight from the folder (file://), the page draws what it draws when served.
async function fromFolder({ url, browser }) {
  const query = '?tone=0&time=4000&still=1';
  const local = await h.openPage(browser, `file://${path.join(page, 'index.html')}${query}`);
  const served = await h.openPage(browser, `${url}${query}`);
  const { differing } = h.compare(await h.canvasPng(local), await h.canvasPng(served), 0);
  check(differing === 0, `${differing} pixels differ between the page from the folder and served`);
  check((await messages(local)).length === 0 && local.errors.length === 0, 'messages or errors');
}

async function webglMissing({ url, browser }) {
  const tab = await h.openPage(browser, `${url}`);
  const lines = await messages(tab);
  check(lines.some((line) => line.startsWith('WebGL is missing')), `messages: ${JSON.stringify(lines)}`);
  check((await tab.$$('#settings input')).length > 0, 'no panel without WebGL');
  check(tab.errors.length === 0, `page errors: ${tab.errors}`);
}

// Last, once every case and its helpers above are defined.
const page = path.resolve(args.page);
const work = path.resolve(args.work, args.case);
fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });

const server = await h.serve(page);
const browser = await h.launch(args.case === 'webgl_missing' ? ['--disable-3d-apis'] : []);
let status = 0;
try {
  if (!cases[args.case]) throw new Error(`no case ${args.case}`);
  await cases[args.case]({ url: server.url, browser });
  console.log(`${args.case}: passed`);
} catch (error) {
  console.error(`${args.case}: ${error.stack || error}`);
  status = 1;
} finally {
  await browser.close();
  await server.close();
}
process.exit(status);
