// The page's offline copy. After the first visit the page and its data come from this cache, so
// the game starts with the network off; each build has its own cache (the version below is made
// from what it holds), and a new build's worker replaces the old one and drops its cache.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'pawdash-' + VERSION;
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('pawdash-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// the page's own files from the cache (its address without the query: ?stage=1 is the same page);
// anything else fetched (the full fonts) is kept once it came
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(request, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok) cache.put(request, response.clone());
    return response;
  }));
});
