// Shared by the tests of the installable page: copies of the built page to serve as other
// builds, the service worker's state, the console's errors and what a start takes from the network.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { buildFolder } from "./page.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));

// Writes a page folder's sw.js again, as the build does, named by its files' hash.
export function writeWorker(folder) {
  execFileSync("cmake", [`-DFOLDER=${folder}`, `-DTEMPLATE=${path.resolve(here, "../sw.js")}`, "-P",
                         path.resolve(here, "../ServiceWorker.cmake")]);
}

// A copy of the built page in a new folder; `change(folder)`, when given, edits it and its
// worker is written again, as a new build's would be.
export function copyBuild(change = null) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "jy-build-"));
  for (const name of fs.readdirSync(buildFolder)) {
    if (/\.(html|js|wasm|data|webmanifest|png)$/.test(name)) fs.copyFileSync(path.join(buildFolder, name), path.join(folder, name));
  }
  if (change) {
    change(folder);
    writeWorker(folder);
  }
  return folder;
}

// The build name a page folder's worker carries.
export function buildName(folder) {
  return /const kBuild = "([0-9a-f]+)"/.exec(fs.readFileSync(path.join(folder, "sw.js"), "utf8"))[1];
}

// Waits until the page's worker is active, then names the caches the page's origin holds.
export async function activeWorkerCaches(page, timeout = 60000) {
  return page.evaluate(async (limit) => {
    const registration = await Promise.race([navigator.serviceWorker.ready, new Promise((_, reject) =>
      setTimeout(() => reject(new Error(`no service worker active within ${limit} ms`)), limit))]);
    while (registration.active.state !== "activated") await new Promise((resolve) => setTimeout(resolve, 50));
    return (await caches.keys()).sort();
  }, timeout);
}

// Waits until a newer build than the running one is installed and waiting.
export async function waitForWaitingWorker(page, timeout) {
  const found = await page.evaluate(async (limit) => {
    const registration = await navigator.serviceWorker.getRegistration();
    for (const end = Date.now() + limit; Date.now() < end; await new Promise((resolve) => setTimeout(resolve, 200))) {
      if (registration.waiting) return true;
    }
    return false;
  }, timeout);
  if (!found) throw new Error(`no newer build installed within ${timeout} ms`);
}

// The console's errors and the page's uncaught exceptions, from now on.
export function collectErrors(page) {
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push("pageerror: " + error.message));
  return errors;
}

// Counts what the page takes from the network, leaving out what its service worker answers;
// `counter.bytes` and `counter.urls` grow as it loads.
export async function countNetwork(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  const counter = { bytes: 0, urls: [] };
  const urls = new Map();
  const fromWorker = new Set();
  cdp.on("Network.requestWillBeSent", (event) => urls.set(event.requestId, event.request.url));
  cdp.on("Network.responseReceived", (event) => {
    if (event.response.fromServiceWorker) fromWorker.add(event.requestId);
  });
  cdp.on("Network.loadingFinished", (event) => {
    if (fromWorker.has(event.requestId)) return;
    counter.bytes += event.encodedDataLength;
    counter.urls.push(urls.get(event.requestId));
  });
  return counter;
}
