'use strict';
// Keeps the game for offline play and home-screen starts. One cache holds one version of the
// game whole: installing fetches every file the build listed below and checks each against its
// SHA-256, so a missing or damaged file fails the install and the version in use stays. A new
// version waits until the page lets it take over, before the game starts (page.js). Each page
// gets every file from the version its page came from, even when a new version took over while
// it loaded (the page's version is noted in a cache of its own, which every version reads); a
// version's cache goes once no open page uses it. Requests for anything else (the version check,
// web servers) go to the network as they are.

// Written by the build (scripts/web-stamp): file name -> base64 SHA-256, and the version that
// names them all.
const VERSION = 'unstamped';
const FILES = {};

const CACHE = 'halvex-' + VERSION;
const PAGES = 'halvex.pages';  // client id -> the version cache its page came from
const scope = new URL(self.registration.scope).pathname;
const pageKey = id => new URL('halvex-page/' + id, self.registration.scope).href;

async function versionOf(clientId) {
  const noted = clientId && (await (await caches.open(PAGES)).match(pageKey(clientId)));
  return noted ? noted.text() : CACHE;
}

// Drops the notes of closed pages and the versions no open page uses; `opening` is a page whose
// navigation is being answered, not open yet.
async function prune(opening) {
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true })).map(c => c.id));
  if (opening) open.add(opening);
  const pages = await caches.open(PAGES);
  const used = new Set([CACHE]);
  for (const request of await pages.keys()) {
    const id = request.url.split('/').pop();
    if (open.has(id)) used.add(await (await pages.match(request)).text());
    else await pages.delete(request);
  }
  for (const name of await caches.keys())
    if (name.startsWith('halvex-') && !used.has(name)) await caches.delete(name);
}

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

self.addEventListener('activate', event => event.waitUntil(prune()));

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
    if (request.mode === 'navigate') {
      const page = await caches.match(name, { cacheName: CACHE });
      if (!page) return fetch(request);
      if (event.resultingClientId)
        await (await caches.open(PAGES)).put(pageKey(event.resultingClientId), new Response(CACHE));
      // A newer version installing or waiting has a cache no page uses yet: pruning now would
      // take it from under it. Its activation prunes instead.
      if (!self.registration.installing && !self.registration.waiting) event.waitUntil(prune(event.resultingClientId));
      return page;
    }
    const cached = await caches.match(name, { cacheName: await versionOf(event.clientId) });
    return cached || fetch(request);
  })());
});
