'use strict';
// Keeps the game for offline play and home-screen starts. One cache holds one version of the
// game whole: installing fetches every file the build listed below and checks each against its
// SHA-256, so a missing or damaged file fails the install and the version in use stays. A new
// version waits until the page lets it take over, before the game starts (page.js); taking over
// drops the old cache. Requests for anything else (the version check, web servers) go to the
// network as they are.

// Written by the build (scripts/web-stamp): file name -> base64 SHA-256, and the version that
// names them all.
const VERSION = 'unstamped';
const FILES = {};

const CACHE = 'halvex-' + VERSION;
const scope = new URL(self.registration.scope).pathname;

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    if (!Object.keys(FILES).length) throw new Error('sw.js lists no files: the build did not stamp it');
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(Object.entries(FILES).map(async ([name, hash]) => {
        const response = await fetch(name, { cache: 'reload', integrity: 'sha256-' + hash });
        if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
        await cache.put(name, response);
      }));
    } catch (error) {
      await caches.delete(CACHE);  // never a cache with part of a version
      throw error;
    }
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('halvex-') && name !== CACHE) await caches.delete(name);
  })());
});

self.addEventListener('message', event => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin || !url.pathname.startsWith(scope)) return;
  let name = url.pathname.slice(scope.length);
  // The page opens with the game's flags in its address: every navigation is the one page.
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = 'index.html';
  else if (url.search) return;
  if (!(name in FILES)) return;
  event.respondWith((async () => {
    const cached = await caches.match(name, { cacheName: CACHE });
    return cached || fetch(request);
  })());
});
