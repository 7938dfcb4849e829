// SPDX-License-Identifier: MIT
// What every browser case needs: the page served over HTTP from its folder, a page of the
// engine's browser (engines.mjs), the canvas's pixels and PNG files compared pixel by pixel.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { PNG } from 'pngjs';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png',
                '.ico': 'image/x-icon', '.webmanifest': 'application/manifest+json' };

// A static server on a free port of the loopback, sending each file as a server set up as
// docs/web.md says would: its .br or .gz beside it when the browser takes that encoding.
// Resolves to {url, close, hold(name), preludes, refused, sent}: hold keeps a file back until
// its release is called; the scripts in preludes go into index.html before the page's own
// (for an engine whose driver cannot run a script before the page does); refused lists the
// names it had no file for, sent each name's last encoding.
export function serve(folder, { prelude = '' } = {}) {
  const held = new Map();
  const preludes = prelude ? [prelude] : [];
  const refused = [];
  const sent = {};
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      refused.push(name);
      response.writeHead(404).end();
      return;
    }
    await held.get(path.basename(file))?.promise;
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                      'Vary': 'Accept-Encoding' };
    if (preludes.length && path.basename(file) === 'index.html') {
      response.writeHead(200, headers);
      response.end(fs.readFileSync(file, 'utf8').replace('<head>', `<head>\n<script>${preludes.join(';')}</script>`));
      return;
    }
    const accepted = String(request.headers['accept-encoding'] || '').split(/\s*,\s*/).map((e) => e.split(';')[0]);
    const encoding = [['br', '.br'], ['gzip', '.gz']].find(([token, suffix]) =>
      accepted.includes(token) && fs.existsSync(file + suffix));
    if (encoding) headers['Content-Encoding'] = encoding[0];
    sent[path.basename(file)] = encoding ? encoding[0] : 'identity';
    response.writeHead(200, headers);
    fs.createReadStream(encoding ? file + encoding[1] : file).pipe(response);
  });
  const hold = (name) => {
    let release;
    const promise = new Promise((resolve) => { release = resolve; });
    held.set(name, { promise });
    return () => { held.delete(name); release(); };
  };
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    hold,
    preludes,
    refused,
    sent,
    close: () => new Promise((done) => {
      if (!server.listening) return done();
      server.close(done);
      server.closeAllConnections();
    }),
  })));
}

// A fresh page whose errors are collected in page.errors (an engine whose driver reports
// none collects them in the page: errorsOf reads either), for a case that sets it up itself.
export async function newPage(browser) {
  const page = await browser.newPage();
  page.errors = [];
  if (page.on) page.on('pageerror', (error) => page.errors.push(error.message));
  return page;
}

export async function errorsOf(page) {
  return page.pageErrors ? page.pageErrors() : page.errors;
}

// A page of this size with the saver loaded; beforeLoad runs in the page before any of its
// own scripts.
export async function openPage(browser, url, width = 320, height = 240, beforeLoad = null) {
  const page = await newPage(browser);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.setViewport({ width, height });
  await page.goto(url);
  await page.waitForSelector('body[data-ready]', { timeout: 20000 });
  return page;
}

export async function messages(page) {
  return page.$$eval('#messages li', (lines) => lines.map((line) => line.textContent));
}

// The canvas's own pixels (not a screenshot: the panel lies over it).
export async function canvasPng(page) {
  const url = await page.$eval('#saver', (canvas) => canvas.toDataURL('image/png'));
  return PNG.sync.read(Buffer.from(url.split(',')[1], 'base64'));
}

export function readPng(file) {
  return PNG.sync.read(fs.readFileSync(file));
}

export function writePng(file, png) {
  fs.writeFileSync(file, PNG.sync.write(png));
}

// Pixels whose largest channel difference exceeds tolerance, and that difference's maximum.
export function compare(a, b, tolerance = 8) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  let differing = 0, largest = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let d = 0;
    for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(a.data[i + c] - b.data[i + c]));
    if (d > tolerance) ++differing;
    largest = Math.max(largest, d);
  }
  return { differing, largest, pixels: a.width * a.height };
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Waits until test() is true (polled), or fails with message.
export async function waitFor(test, message, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    if (await test()) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(message);
}
