// SPDX-License-Identifier: MIT
// The three browser engines the page is tested in, each from Debian's own package and each
// behind the same small set of calls the cases use (the part of puppeteer's page that they
// need): Chromium and Firefox ESR through puppeteer-core (the DevTools protocol and WebDriver
// BiDi), WebKitGTK's MiniBrowser through its WebDriver (plain HTTP, driven by WebDriverTab
// below). Firefox and WebKit need an X display for WebGL: each run gets its own Xvfb.
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { spawn } from 'node:child_process';
import puppeteer from 'puppeteer-core';

// What an engine has no means for, and why; a case that needs one of these is not run
// there, and says so. Checked against each engine's driver here, not assumed.
export const lacking = {
  chromium: {},
  firefox: {
    devtools: 'Firefox has no DevTools protocol: no installability report, no key codes of a TV remote',
    'file-chooser': 'WebDriver BiDi in Firefox ESR reports no opened file chooser',
    'spatial-navigation': 'Firefox has no spatial navigation',
  },
  webkit: {
    devtools: 'WebKitGTK\'s WebDriver has no DevTools protocol: no installability report, no key codes of a TV remote',
    'file-chooser': 'WebKitGTK\'s WebDriver cannot catch the file chooser',
    phone: 'WebKitGTK\'s WebDriver emulates no phone (device pixels, touch, a window under 447 px)',
    'hidden-tab': 'MiniBrowser\'s windows stay visible on a display without a window manager',
    'console-warnings': 'WebKitGTK\'s WebDriver reports no console messages',
    clipboard: 'WebKitGTK\'s WebDriver grants no clipboard reading',
    'wake-lock': 'MiniBrowser refuses the screen wake lock ("Permission was denied")',
    'folder-errors': 'WebKitGTK\'s WebDriver reports no page errors, and a page from a folder has no server to add a collector',
  },
};

// The processes started here, ended with the run however it ends (MiniBrowser and WebKit's
// own processes go with their driver and their display).
const started = new Set();
process.on('exit', () => {
  for (const child of started) if (child.exitCode === null) child.kill('SIGKILL');
});
const track = (child) => {
  started.add(child);
  child.on('exit', () => started.delete(child));
  return child;
};

// An X server of its own on the first free display, stopped by its pid.
export async function startXvfb() {
  const child = track(spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '2560x1600x24', '-nolisten', 'tcp'],
                            { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] }));
  const display = await new Promise((resolve, reject) => {
    let text = '';
    child.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    child.on('exit', (code) => reject(new Error(`Xvfb ended (${code})`)));
  });
  return { display, stop: () => new Promise((resolve) => {
    if (child.exitCode !== null) return resolve();
    child.on('exit', resolve);
    child.kill();
  }) };
}

// A browser of the engine with the visitor's preferences given: webgl (false for none),
// reducedMotion, language ('ja' for a Japanese first), touch (a coarse pointer),
// spatialNavigation; downloads go to the folder given, if any. flags: Chromium's own, for measuring.
export async function launch(engine, { display, downloads, webgl = true, reducedMotion = false,
                                       language = '', touch = false, spatialNavigation = false,
                                       flags = [] } = {}) {
  if (downloads) fs.mkdirSync(downloads, { recursive: true });
  if (engine === 'chromium') {
    const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...flags];
    if (!webgl) args.push('--disable-3d-apis');
    if (spatialNavigation) args.push('--enable-spatial-navigation');
    if (reducedMotion) args.push('--force-prefers-reduced-motion');
    if (language) args.push(`--lang=${language}`, `--accept-lang=${language}`);
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
    if (downloads) {
      const cdp = await browser.target().createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    }
    return Object.assign(browser, { engine, downloads });
  }
  if (engine === 'firefox') {
    const prefs = {
      'browser.download.folderList': 2,
      'browser.download.dir': downloads,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.start_downloads_in_tmp_dir': false,
      'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream',
      // navigator.clipboard.readText without the paste prompt.
      'dom.events.testing.asyncClipboard': true,
      'intl.accept_languages': language ? `${language}-JP,${language}` : 'en-US,en',
    };
    if (!webgl) prefs['webgl.disabled'] = true;
    if (reducedMotion) prefs['ui.prefersReducedMotion'] = 1;
    if (touch) Object.assign(prefs, { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1,
                                      'dom.w3c_touch_events.enabled': 1 });
    const browser = await puppeteer.launch({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
                                             headless: true, env: { ...process.env, DISPLAY: display },
                                             extraPrefsFirefox: prefs });
    return Object.assign(browser, { engine, downloads });
  }
  if (engine === 'webkit') {
    return WebDriverBrowser.start({ display, downloads, webgl, reducedMotion, language, spatialNavigation });
  }
  throw new Error(`no engine ${engine}`);
}

const freePort = () => new Promise((resolve) => {
  const server = net.createServer();
  server.listen(0, '127.0.0.1', () => {
    const { port } = server.address();
    server.close(() => resolve(port));
  });
});

// Keys by the names the cases use, as WebDriver's key codes.
const webDriverKeys = { ArrowUp: '\uE013', ArrowDown: '\uE015', ArrowLeft: '\uE012',
                        ArrowRight: '\uE014', Enter: '\uE007', Escape: '\uE00C' };

// WebKitGTK's MiniBrowser driven over W3C WebDriver by WebKitWebDriver. The visitor's
// preferences are the ones a WebKitGTK user sets: the language from the environment, less
// motion from GTK's own setting, WebGL and spatial navigation from MiniBrowser's options.
class WebDriverBrowser {
  static async start({ display, downloads, webgl, reducedMotion, language, spatialNavigation }) {
    const home = fs.mkdtempSync(path.join(os.tmpdir(), 'purunimo-webkit-'));
    const config = path.join(home, '.config');
    fs.mkdirSync(path.join(config, 'gtk-3.0'), { recursive: true });
    fs.writeFileSync(path.join(config, 'gtk-3.0', 'settings.ini'),
                     `[Settings]\ngtk-enable-animations=${reducedMotion ? 'false' : 'true'}\n`);
    fs.writeFileSync(path.join(config, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
    const port = await freePort();
    // No shader cache: nothing written that the browser's last processes could still be
    // writing when its home goes.
    const env = { ...process.env, DISPLAY: display, HOME: home, XDG_CONFIG_HOME: config,
                  MESA_SHADER_CACHE_DISABLE: 'true',
                  XDG_CACHE_HOME: path.join(home, '.cache'), XDG_DATA_HOME: path.join(home, '.local') };
    if (language) Object.assign(env, { LANGUAGE: language, LANG: `${language}_JP.UTF-8` });
    const driver = track(spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' }));
    const browser = new WebDriverBrowser(`http://127.0.0.1:${port}`, driver, home, downloads);
    for (let i = 0; ; ++i) {
      try {
        await browser.call('GET', '/status');
        break;
      } catch (error) {
        if (i > 100) throw error;
        await sleep(50);
      }
    }
    const args = ['--automation'];
    if (!webgl) args.push('--enable-webgl=false');
    if (spatialNavigation) args.push('--enable-spatial-navigation=true');
    const session = await browser.call('POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', args } } } });
    browser.session = `/session/${session.sessionId}`;
    browser.firstWindow = await browser.call('GET', `${browser.session}/window`);
    return browser;
  }

  constructor(base, driver, home, downloads) {
    Object.assign(this, { engine: 'webkit', base, driver, home, downloads, current: null, tabs: 0 });
  }

  async call(method, route, body) {
    const response = await fetch(this.base + route, {
      method, headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body) });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${route}: ${value.error}: ${value.message}`);
    return value;
  }

  async newPage() {
    if (this.tabs++ === 0) return new WebDriverTab(this, this.firstWindow);
    // A new window needs a window to come from.
    if (this.current !== this.firstWindow) {
      await this.call('POST', `${this.session}/window`, { handle: this.firstWindow });
      this.current = this.firstWindow;
    }
    const { handle } = await this.call('POST', `${this.session}/window/new`, { type: 'window' });
    return new WebDriverTab(this, handle);
  }

  async close() {
    try {
      await this.call('DELETE', this.session);
    } catch {
      // Gone already; the driver goes below either way.
    }
    await new Promise((resolve) => {
      if (this.driver.exitCode !== null) return resolve();
      this.driver.on('exit', resolve);
      this.driver.kill();
    });
    fs.rmSync(this.home, { recursive: true, force: true, maxRetries: 10 });
  }
}

// One MiniBrowser window, with the calls of puppeteer's page that the cases make. Page
// errors are those the server's prelude (WebDriverTab.prelude) collected in the page.
class WebDriverTab {
  static prelude = 'window.purunimoErrors = [];' +
    'addEventListener("error", (e) => purunimoErrors.push(String(e.message)));' +
    'addEventListener("unhandledrejection", (e) => purunimoErrors.push(String(e.reason)));';

  constructor(browser, handle) {
    Object.assign(this, { owner: browser, handle, keyboard: { press: (key) => this.press(key) },
                          mouse: { move: (x, y) => this.pointer([{ type: 'pointerMove', x, y }]),
                                   click: (x, y, { button = 'left' } = {}) => this.pointer([
                                     { type: 'pointerMove', x, y },
                                     { type: 'pointerDown', button: { left: 0, middle: 1, right: 2 }[button] },
                                     { type: 'pointerUp', button: { left: 0, middle: 1, right: 2 }[button] }]) } });
  }

  browser() {
    return this.owner;
  }

  async use() {
    if (this.owner.current !== this.handle) {
      await this.owner.call('POST', `${this.owner.session}/window`, { handle: this.handle });
      this.owner.current = this.handle;
    }
    return this.owner.session;
  }

  async send(method, route, body) {
    return this.owner.call(method, `${await this.use()}${route}`, body);
  }

  async goto(url) {
    await this.send('POST', '/url', { url });
  }

  // Through the page's server, the one thing before the page's own scripts it can give.
  async evaluateOnNewDocument(fn) {
    this.owner.server.preludes.push(`(${fn})()`);
  }

  async reload() {
    await this.send('POST', '/refresh', {});
  }

  async bringToFront() {
    await this.use();
  }

  // puppeteer's setViewport, by sizing the window so that its inner part has that size
  // (as near as MiniBrowser's least window allows).
  async setViewport({ width, height }) {
    let size = { width, height };
    for (let i = 0; i < 2; ++i) {
      await this.send('POST', '/window/rect', size);
      const inner = await this.evaluate(() => [innerWidth, innerHeight]);
      if (inner[0] >= width && inner[1] === height) break;
      size = { width: size.width + Math.max(0, width - inner[0]), height: size.height + height - inner[1] };
    }
  }

  async evaluate(fn, ...args) {
    const script = 'const done = arguments[arguments.length - 1];' +
      `Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))` +
      '.then((value) => done({ value: value === undefined ? null : value }),' +
      ' (error) => done({ error: String(error && error.stack || error) }));';
    const result = await this.send('POST', '/execute/async', { script, args });
    if (result.error) throw new Error(`in the page: ${result.error}`);
    return result.value;
  }

  $eval(selector, fn, ...args) {
    return this.evaluate(`(selector, ...rest) => (${fn})(document.querySelector(selector), ...rest)`, selector, ...args);
  }

  $$eval(selector, fn, ...args) {
    return this.evaluate(`(selector, ...rest) => (${fn})([...document.querySelectorAll(selector)], ...rest)`, selector, ...args);
  }

  async element(selector) {
    const found = await this.send('POST', '/element', { using: 'css selector', value: selector });
    return Object.values(found)[0];
  }

  async $(selector) {
    const exists = await this.evaluate((s) => document.querySelector(s) !== null, selector);
    if (!exists) return null;
    return { uploadFile: async (file) => this.send('POST', `/element/${await this.element(selector)}/value`, { text: file }) };
  }

  async $$(selector) {
    return new Array(await this.evaluate((s) => document.querySelectorAll(s).length, selector)).fill({});
  }

  async click(selector) {
    await this.send('POST', `/element/${await this.element(selector)}/click`, {});
  }

  async focus(selector) {
    await this.evaluate((s) => document.querySelector(s).focus(), selector);
  }

  async press(key) {
    const value = webDriverKeys[key] || key;
    await this.send('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions: [
      { type: 'keyDown', value }, { type: 'keyUp', value }] }] });
  }

  async pointer(actions) {
    await this.send('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: actions.map((a) => (a.type === 'pointerMove' ? { ...a, x: Math.round(a.x), y: Math.round(a.y), origin: 'viewport' } : a)) }] });
  }

  async waitForSelector(selector, { visible = false, timeout = 20000 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const found = await this.evaluate((s, v) => {
        const element = document.querySelector(s);
        return element !== null && (!v || element.getClientRects().length > 0);
      }, selector, visible);
      if (found) return;
      if (Date.now() > end) throw new Error(`no ${selector} after ${timeout} ms`);
      await sleep(50);
    }
  }

  async pageErrors() {
    return this.evaluate(() => window.purunimoErrors || ['the error collector is missing']);
  }

  async close() {
    if (this.handle === this.owner.firstWindow) {
      await this.goto('about:blank');
      return;
    }
    await this.send('DELETE', '/window');
    this.owner.current = null;
  }
}
export { WebDriverTab };
