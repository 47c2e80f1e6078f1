// The page's offline copy: every file of one build in a cache of its own,
// fetched whole and checked against the build's digests before the build is
// taken, so a visitor who loaded the page once plays on with no reception.
// scripts/web-offline writes BUILD and FILES (the build id and each file's
// SHA-256) into the copy in the built page; this source holds neither.
"use strict";

const BUILD = "@SKYHUNT_BUILD@";
const FILES = JSON.parse('@SKYHUNT_FILES@');
const PREFIX = "skyhunt-build-";
const CACHE = PREFIX + BUILD;
// The venue file is the venue's, not the build's: fetched first, its last copy kept for offline starts.
const VENUE = "venue.json";
const VENUE_CACHE = "skyhunt-venue";

const scopePath = new URL(self.registration.scope).pathname;

function hex(aBuffer) {
  return Array.from(new Uint8Array(aBuffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

// One file of this build from the network, or a rejection saying why it is not this build's.
async function fetchChecked(aPath, aDigest) {
  const response = await fetch(new Request(aPath, { cache: "no-cache" }));
  if (!response.ok) throw new Error(`${aPath}: the server answered ${response.status}`);
  const digest = hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
  if (digest !== aDigest) throw new Error(`${aPath} is not build ${BUILD}'s (the server holds another build's file)`);
  return response;
}

// All or nothing: every file fetched and checked before any is kept.
self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(Object.entries(FILES).map(async ([path, digest]) => [path, await fetchChecked(path, digest)]));
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(responses.map(([path, response]) => cache.put(path, response)));
    } catch (e) {
      await caches.delete(CACHE);
      throw e;
    }
  })());
});

// The page asks a waiting build to take over while its game has not started.
self.addEventListener("message", (event) => {
  if (event.data === "skyhunt-take-over") self.skipWaiting();
  else if (event.data === "skyhunt-build?" && event.source) event.source.postMessage({ skyhuntBuild: BUILD });
});

// Taken over: the older builds' caches go.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The venue file from the network when there is one; offline, its last copy.
async function venueFile(aRequest) {
  const cache = await caches.open(VENUE_CACHE);
  let response;
  try {
    response = await fetch(aRequest);
  } catch (e) {
    return (await cache.match(VENUE)) || Response.error();
  }
  if (response.ok) await cache.put(VENUE, response.clone());
  else if (response.status === 404) await cache.delete(VENUE);  // taken away: the built-in venue again
  return response;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !url.pathname.startsWith(scopePath)) return;
  let path = url.pathname.slice(scopePath.length);
  if (path === "" && request.mode === "navigate") path = "index.html";
  if (path === VENUE) {
    event.respondWith(venueFile(request));
  } else if (Object.hasOwn(FILES, path)) {
    event.respondWith(caches.open(CACHE).then((cache) => cache.match(path)).then((cached) => cached || fetch(request)));
  }
});
