// The page offline: each build's files kept in a cache of that build's own
// (tools/page/finish_page.py fills in the build and its files), the page
// itself asked of the network first so that a new build is played on the
// next visit, and every other file served from the cache. A new build's
// worker takes over as soon as its files are kept, and drops the caches of
// the builds before it.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'muruka2-' + BUILD;
// A page that the network does not answer within this is taken from the
// cache, as on a link that is up but carries nothing.
const NETWORK_WAIT_MS = 4000;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((url) => new Request(url, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('muruka2-') && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page: the network's when it answers, else the one kept.
async function page(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await Promise.race([
      fetch(request),
      new Promise((resolve, reject) => setTimeout(() => reject(new Error('no answer')), NETWORK_WAIT_MS)),
    ]);
    if (response.ok) {
      cache.put('./', response.clone());
      return response;
    }
    return (await cache.match('./')) || response;
  } catch (err) {
    const kept = await cache.match('./');
    if (kept) return kept;
    throw err;
  }
}

// Part of a kept file, for the music player, which asks for ranges.
async function range(response, header) {
  const m = /^bytes=(\d*)-(\d*)$/.exec(header);
  const body = await response.arrayBuffer();
  let start = m && m[1] !== '' ? Number(m[1]) : NaN, end = m && m[2] !== '' ? Number(m[2]) : body.byteLength - 1;
  if (m && m[1] === '' && m[2] !== '') start = Math.max(0, body.byteLength - Number(m[2])), end = body.byteLength - 1;
  end = Math.min(end, body.byteLength - 1);
  if (!(start >= 0 && start <= end)) {
    return new Response(null, { status: 416, headers: { 'Content-Range': `bytes */${body.byteLength}` } });
  }
  const headers = new Headers(response.headers);
  headers.set('Content-Range', `bytes ${start}-${end}/${body.byteLength}`);
  headers.set('Content-Length', String(end - start + 1));
  return new Response(body.slice(start, end + 1), { status: 206, headers });
}

// Any other file of this origin: the one kept, else the network's, kept when
// it is a file of this build (the whole face, fetched only when needed).
async function file(request) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(request, { ignoreVary: true });
  if (kept) return request.headers.has('Range') ? range(kept, request.headers.get('Range')) : kept;
  const response = await fetch(request);
  const url = new URL(request.url);
  if (response.status === 200 && url.searchParams.get('v') === BUILD && !request.headers.has('Range')) {
    cache.put(request, response.clone());
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(request.mode === 'navigate' ? page(request) : file(request));
});
