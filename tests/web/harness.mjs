// SPDX-License-Identifier: MIT
// What every browser case needs: the page served over HTTP from its folder, Debian's
// chromium driven by puppeteer-core (never a downloaded browser), the canvas's pixels and
// PNG files compared pixel by pixel.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { PNG } from 'pngjs';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png',
                '.ico': 'image/x-icon', '.webmanifest': 'application/manifest+json' };

// A static server on a free port of the loopback; resolves to {url, close}.
export function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  })));
}

export async function launch(extraArgs = []) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
}

// A page of this size with the saver loaded; its errors fail the case. beforeLoad runs in
// the page before any of its own scripts.
// A fresh page whose errors are collected in page.errors, for a case that sets it up itself.
export async function newPage(browser) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  return page;
}

export async function openPage(browser, url, width = 320, height = 240, beforeLoad = null) {
  const page = await newPage(browser);
  const errors = page.errors;
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.setViewport({ width, height });
  await page.goto(url);
  await page.waitForSelector('body[data-ready]', { timeout: 20000 });
  page.errors = errors;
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
