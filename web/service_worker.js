// The game's offline copy: each version of the site (its files' checksum, written in by
// the build) keeps its files in a cache of its own, filled when this worker installs.
// Requests for them are answered from that cache, so the game opens from the home
// screen and plays with no network. A new version installs beside the old one, takes
// over at once and deletes the old caches; a page already running has everything it
// needs in memory, and the next start is the new version.
'use strict';

const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = 'kestova-' + kVersion;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // This version's bytes, past any HTTP cache that may still hold the old ones.
    await Promise.all(kFiles.map(async (file) => {
      const response = await fetch(file + '?v=' + kVersion, { cache: 'no-cache' });
      if (!response.ok) throw new Error(file + ': HTTP ' + response.status);
      await cache.put(file, response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('kestova-') && name !== kCache) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // A file asked for by another version's page comes from the network, never mixed with these.
  const version = url.searchParams.get('v');
  if (version !== null && version !== kVersion) return;
  const scope = new URL(self.registration.scope);
  let file = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (file === '' || request.mode === 'navigate') file = 'index.html';
  if (file === null || !kFiles.includes(file)) return;
  event.respondWith((async () => {
    const cached = await caches.match(file, { cacheName: kCache });
    return cached || fetch(request);
  })());
});
