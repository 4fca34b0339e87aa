// The page as an installed app in headless Chromium: after one visit it starts with the server
// gone, a new build is taken whole and keeps the stored profile, a start logs no errors, the
// keys steer in a desktop browser and the canvas draws at the screen's pixel ratio.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { startServer, launchBrowser, openGame, waitForLine, changedShare } from "./page.mjs";
import { copyBuild, buildName, activeWorkerCaches, waitForWaitingWorker, collectErrors, countNetwork } from "./app.mjs";

const kStart = 120000;
let browser;

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
});

async function started(page, lines) {
  await waitForLine(page, lines, /level 1 started|scene "Level \d+" loaded/, kStart);
  await page.waitForFunction(() => window.juiceYardFrames > 5, null, { timeout: kStart });
}

test("after one visit the game starts again with the server gone, taking nothing from the network", async () => {
  const server = await startServer();
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  try {
    const { page, lines } = await openGame(context, server.url + "/");
    const errors = collectErrors(page);
    await started(page, lines);
    const kept = await activeWorkerCaches(page);
    assert.equal(kept.length, 1, kept.join(", "));
    assert.match(kept[0], /^juiceyard-[0-9a-f]{16}$/);

    // A second start with the server up: every file of the game comes from the kept copy.
    const network = await countNetwork(context, page);
    lines.length = 0;
    await page.reload();
    await started(page, lines);
    assert.deepEqual(network.urls, [], "taken from the network: " + network.urls.join(", "));

    await server.stop();
    lines.length = 0;
    await page.reload();
    await started(page, lines);
    const look = await page.evaluate(() => document.getElementById("loading").classList.contains("done"));
    assert.equal(look, true);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    await server.stop();
  }
});

test("a new build replaces the kept one whole and the stored profile stays", async () => {
  const first = copyBuild();
  const mark = (folder, build) => {
    const html = path.join(folder, "juiceyard.html");
    fs.writeFileSync(html, fs.readFileSync(html, "utf8").replace("<title>", `<meta name="juiceyard-test-build" content="${build}">\n<title>`));
    fs.appendFileSync(path.join(folder, "storage.js"), `\nwindow.juiceYardTestBuild = "${build}";\n`);
  };
  const second = copyBuild((folder) => mark(folder, "second"));
  // The second build's worker over the first build's files: a server caught switching builds.
  const mixed = copyBuild();
  fs.copyFileSync(path.join(second, "sw.js"), path.join(mixed, "sw.js"));
  assert.notEqual(buildName(first), buildName(second));

  let server = await startServer({ folder: first });
  const port = server.port;
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  try {
    // The first build, kept; then a profile that has reached Level 2, as a page of the same
    // origin that is not the game writes it.
    let { page, lines } = await openGame(context, server.url + "/");
    await started(page, lines);
    await activeWorkerCaches(page);
    await waitForLine(page, lines, /profile saved/, kStart);
    const saved = JSON.parse(await page.evaluate(() => localStorage.getItem("juiceyard:/data/prefs.json")));
    await page.close();
    const profile = JSON.parse(saved.Brixo_Profile_1);
    profile.level = 2;
    saved.Brixo_Profile_1 = JSON.stringify(profile);
    const writer = await context.newPage();
    await writer.goto(server.url + "/no-such-page");
    await writer.evaluate((text) => localStorage.setItem("juiceyard:/data/prefs.json", text), JSON.stringify(saved, null, 2) + "\n");
    await writer.close();

    // A worker whose files do not match their hashes is never installed: the first build stays.
    await server.stop();
    server = await startServer({ folder: mixed, port });
    ({ page, lines } = await openGame(context, server.url + "/"));
    await started(page, lines);
    const refused = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
      return { waiting: registration.waiting !== null, caches: await caches.keys() };
    });
    assert.deepEqual(refused, { waiting: false, caches: [`juiceyard-${buildName(first)}`] });
    await page.close();

    // The second build: the running page stays on the first while the second installs, the
    // next start takes the second whole.
    await server.stop();
    server = await startServer({ folder: second, port });
    ({ page, lines } = await openGame(context, server.url + "/"));
    await started(page, lines);
    assert.equal(await page.evaluate(() => window.juiceYardTestBuild), undefined, "still the first build");
    await waitForWaitingWorker(page, kStart);
    lines.length = 0;
    await page.reload();
    await waitForLine(page, lines, /scene "Level 2" loaded/, kStart);
    await page.waitForFunction(() => window.juiceYardFrames > 5, null, { timeout: kStart });
    const now = await page.evaluate(async () => ({
      html: document.querySelector('meta[name="juiceyard-test-build"]')?.content,
      script: window.juiceYardTestBuild,
      caches: await caches.keys(),
    }));
    assert.deepEqual(now, { html: "second", script: "second", caches: [`juiceyard-${buildName(second)}`] }, lines.join("\n"));
    const after = JSON.parse(await page.evaluate(() => localStorage.getItem("juiceyard:/data/prefs.json")));
    assert.equal(JSON.parse(after.Brixo_Profile_1).level, 2);
  } finally {
    await context.close();
    await server.stop();
    for (const folder of [first, second, mixed]) fs.rmSync(folder, { recursive: true, force: true });
  }
});

test("a newer build that never takes over leaves the page running the kept one, not blank", async () => {
  const first = copyBuild();
  const deaf = copyBuild((folder) => fs.appendFileSync(path.join(folder, "storage.js"), `\nwindow.juiceYardTestBuild = "deaf";\n`));
  const worker = path.join(deaf, "sw.js");
  fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace("self.skipWaiting();", "undefined;"));
  let server = await startServer({ folder: first });
  const port = server.port;
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  try {
    let { page, lines } = await openGame(context, server.url + "/");
    await started(page, lines);
    await activeWorkerCaches(page);
    await server.stop();
    server = await startServer({ folder: deaf, port });
    await page.reload();
    await started(page, lines);
    await waitForWaitingWorker(page, kStart);
    lines.length = 0;
    await page.reload();
    await waitForLine(page, lines, /the newer build did not take over; starting this one/, kStart);
    await started(page, lines);
    assert.equal(await page.evaluate(() => window.juiceYardTestBuild), undefined, lines.join("\n"));
  } finally {
    await context.close();
    await server.stop();
  }
});

test("a start logs no console errors, and the canvas draws at the screen's pixel ratio", async () => {
  const server = await startServer();
  try {
    for (const scale of [1, 2, 3]) {
      const context = await browser.newContext({ viewport: { width: 400, height: 300 }, deviceScaleFactor: scale });
      const { page, lines } = await openGame(context, server.url + "/");
      const errors = collectErrors(page);
      await started(page, lines);
      await page.waitForTimeout(500);
      const canvas = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
      assert.deepEqual(canvas, [400 * scale, 300 * scale], `at ratio ${scale}`);
      assert.deepEqual(errors, [], `at ratio ${scale}`);
      await context.close();
    }
  } finally {
    await server.stop();
  }
});

test("W A S D and the arrow keys steer in a desktop browser, with no page parameter", async () => {
  const server = await startServer();
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  try {
    const { page, lines } = await openGame(context, server.url + "/");
    await started(page, lines);
    const hold = async (key) => {
      const before = await page.screenshot();
      await page.keyboard.down(key);
      await page.waitForTimeout(1500);
      const walked = await page.screenshot();
      await page.keyboard.up(key);
      await page.waitForTimeout(300);
      return changedShare(page, before, walked);
    };
    const stillBefore = await page.screenshot();
    await page.waitForTimeout(1500);
    const idle = await changedShare(page, stillBefore, await page.screenshot());
    for (const key of ["KeyW", "KeyD", "ArrowDown", "ArrowLeft"]) {
      const moved = await hold(key);
      assert.ok(moved > Math.max(0.1, idle * 3), `${key} changed ${(moved * 100).toFixed(1)}% of the picture, standing still ${(idle * 100).toFixed(1)}%`);
    }
  } finally {
    await context.close();
    await server.stop();
  }
});
