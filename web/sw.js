"use strict";
// Keeps one whole build of the game so it starts without the network. A build is named by the
// hash of its files (written in when it is built); a new one installs beside the running one and
// takes over only when no page runs the old one or a page asks before it loads the game, and
// only then is the old build's cache dropped. The profile lives in localStorage: never touched here.
const kBuild = "@JY_BUILD@";
// Each file of the build and the SHA-256 of its bytes.
const kFiles = @JY_FILES@;
const kPrefix = "juiceyard-";
const kCache = kPrefix + kBuild;

async function sha256(buffer) {
  const bytes = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

async function keepBuild() {
  // Checked against the hashes, so a server that switched builds midway fails the install
  // (it is tried again on the next start) instead of keeping a mix of two.
  const fetched = await Promise.all(Object.entries(kFiles).map(async ([name, hash]) => {
    const response = await fetch(name, { cache: "no-cache" });
    if (!response.ok) throw new Error(`juiceyard: ${name} answered ${response.status}`);
    if ((await sha256(await response.clone().arrayBuffer())) !== hash) {
      throw new Error(`juiceyard: the server's ${name} is not part of build ${kBuild}`);
    }
    return [name, response];
  }));
  const cache = await caches.open(kCache);
  try {
    await Promise.all(fetched.map(([name, response]) => cache.put(name, response)));
  } catch (error) {
    await caches.delete(kCache);
    throw error;
  }
}

self.addEventListener("install", (event) => event.waitUntil(keepBuild()));

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(kPrefix) && name !== kCache) await caches.delete(name);
    }
  })());
});

// A page that has not loaded the game yet asks a waiting build to take over, then starts again.
self.addEventListener("message", (event) => {
  if (event.data === "juiceyard: take over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (request.method !== "GET" || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const path = url.pathname.slice(scope.pathname.length);
  const name = path === "" ? "juiceyard.html" : path;
  if (!Object.hasOwn(kFiles, name)) return;
  event.respondWith((async () => {
    const kept = await (await caches.open(kCache)).match(name);
    return kept || fetch(request);
  })());
});
