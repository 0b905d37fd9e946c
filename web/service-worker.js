// Keeps the site in the browser's cache so that the game starts without a network, one cache per
// build. A file named by its content is taken from whichever cache already holds it (the page keeps
// what it downloaded in brimoza-downloads), so a new build downloads only the files that changed;
// the page and its small unnamed files are asked for again, which costs a 304 when they are the same.
const CACHE = 'brimoza-@SITE_VERSION@';
const FILES = @SITE_FILES@;

async function keep(cache, { url, named }) {
  const held = named && await caches.match(url);
  const response = held || await fetch(url, { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${url} answered ${response.status}`);
  await cache.put(url, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(FILES.map((file) => keep(cache, file)))));
});

// A new build waits until the player restarts into it, so a running game never loses its files.
self.addEventListener('message', (event) => {
  if (event.data === 'restart') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('brimoza-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// This build's cache first, then the network for anything it does not hold. The page is kept under
// './', whether it was asked for by the folder or by its name.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const key = request.mode === 'navigate' && /\/(index\.html)?$/.test(url.pathname) ? './' : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
