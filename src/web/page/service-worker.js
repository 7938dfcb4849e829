// SPDX-License-Identifier: MIT
// Keeps the page's files so that it opens offline after one visit: each request goes to
// the network first (a new version is seen at once) and falls back to the kept copy.
'use strict';

const keptName = 'purunimo-page';
const pageFiles = ['./', 'index.html', 'page.css', 'words.js', 'focus.js', 'page.js',
                   'purunimo.js', 'purunimo.wasm', 'manifest.webmanifest', 'favicon.ico',
                   'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(keptName).then((kept) => kept.addAll(pageFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const kept = await caches.open(keptName);
    try {
      const response = await fetch(request);
      if (response.ok) await kept.put(request, response.clone());
      return response;
    } catch (error) {
      // A link's query does not make another file.
      const copy = await kept.match(request, { ignoreSearch: true });
      if (copy) return copy;
      throw error;
    }
  })());
});
