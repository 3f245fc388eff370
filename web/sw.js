// The page's offline copy. After the first visit the game starts from this cache with the network
// off. Each release has its own cache, named after the game's version and a hash of what it holds;
// a new release's worker fills its cache, checking every file against the list below, and only
// then takes over and deletes the old release's cache.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'pawdash-' + VERSION;
/// What the release stores, each file with the SHA-256 of its bytes.
const FILES = [@FILES@];
const PAGE = new URL(FILES[0].url, self.location).href;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// A file of the list, as a response whose bytes have the list's hash. The browser's HTTP cache may
// answer first (on a first visit the page has just downloaded the same files, so nothing comes
// twice), but a copy it kept from an older release is caught by the hash and fetched again from
// the server, past the HTTP cache, whatever cache headers the host sends.
async function fetchChecked(entry) {
  let got = '';
  for (const cache of ['default', 'reload']) {
    const response = await fetch(entry.url, { cache, credentials: 'same-origin' });
    if (!response.ok) throw new Error(`${entry.url}: HTTP ${response.status}`);
    const body = await response.arrayBuffer();
    got = hex(await crypto.subtle.digest('SHA-256', body));
    if (got === entry.sha256) {
      const type = response.headers.get('content-type');
      return new Response(body, { status: 200, headers: type ? { 'content-type': type } : {} });
    }
  }
  throw new Error(`${entry.url}: the server sent bytes with SHA-256 ${got}, the release lists ${entry.sha256}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // a failed install leaves the old release in charge and is tried again on the next visit,
    // keeping what it had already checked
    await Promise.all(FILES.map(async (entry) => {
      if (await cache.match(entry.url)) return;
      await cache.put(entry.url, await fetchChecked(entry));
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('pawdash-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page is asked of the server first: a revalidation, a few hundred bytes when nothing changed,
// so that a new release starts on the next visit; offline, the stored page starts the game.
async function page(request) {
  try {
    const response = await fetch(request, { cache: 'no-cache' });
    if (response.ok) return response;
  } catch (e) {
    // offline
  }
  const cache = await caches.open(CACHE);
  return (await cache.match(request, { ignoreSearch: true })) || (await cache.match(PAGE)) || Response.error();
}

// Everything else from the cache (its address without the query: ?stage=1 is the same page);
// anything fetched beyond the list (the full fonts) is kept once it came.
async function stored(request) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(request, { ignoreSearch: true });
  if (hit) return hit;
  const response = await fetch(request);
  if (response.ok) cache.put(request, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(request.mode === 'navigate' ? page(request) : stored(request));
});
