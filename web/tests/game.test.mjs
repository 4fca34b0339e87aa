// The web build in headless Chromium: it draws a level, touch moves the avatar, the bot finishes
// Level 1 and the profile it saved names Level 2 after a reload, a corrupt stored profile gives
// a fresh one. Run by scripts/test when the web build and Chromium are there.
import { test } from "node:test";
import assert from "node:assert/strict";
import { serverAndBrowserForTheFile, openGame, waitForLine, describeImage, changedShare } from "./page.mjs";

const kStart = 120000;
const kLevel = 600000;
const shared = serverAndBrowserForTheFile();

test("the page loads and draws a level that is not blank", async () => {
  const context = await shared.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const { page, lines } = await openGame(context, shared.server.url + "/");
  await waitForLine(page, lines, /level 1 started/, kStart);
  await page.waitForFunction(() => window.juiceYardFrames > 10, null, { timeout: kStart });
  const look = await describeImage(page, await page.screenshot());
  assert.ok(look.colours > 40, `only ${look.colours} colours on screen`);
  assert.ok(look.commonest < 0.8, `one colour covers ${Math.round(look.commonest * 100)}% of the screen`);
  assert.equal(await page.evaluate(() => document.getElementById("loading").classList.contains("done")), true);
  await context.close();
});

test("a touch drag moves the avatar", async () => {
  const context = await shared.browser.newContext({ viewport: { width: 640, height: 360 }, hasTouch: true, isMobile: true });
  const { page, lines } = await openGame(context, shared.server.url + "/");
  await waitForLine(page, lines, /level 1 started/, kStart);
  await page.waitForFunction(() => window.juiceYardFrames > 10, null, { timeout: kStart });
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) =>
    cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
  // Standing still first: how much of the picture changes on its own over the same time.
  const still = await page.screenshot();
  await page.waitForTimeout(1500);
  const stillAfter = await page.screenshot();
  const idle = await changedShare(page, still, stillAfter);
  // Then the joystick pushed up for the same time; the camera follows the avatar.
  const startFrames = await page.evaluate(() => window.juiceYardFrames);
  await touch("touchStart", 320, 270);
  for (let step = 1; step <= 10; ++step) {
    await touch("touchMove", 320, 270 - step * 8);
    await page.waitForTimeout(20);
  }
  const moving = Date.now();
  while (Date.now() - moving < 1500) {
    await touch("touchMove", 320, 190);
    await page.waitForTimeout(100);
  }
  const walked = await page.screenshot();
  await touch("touchEnd");
  assert.ok((await page.evaluate(() => window.juiceYardFrames)) > startFrames + 3, "the game drew no frames during the drag");
  const moved = await changedShare(page, stillAfter, walked);
  assert.ok(moved > Math.max(0.1, idle * 3), `the drag changed ${(moved * 100).toFixed(1)}% of the picture, standing still ${(idle * 100).toFixed(1)}%`);
  await context.close();
});

test("the bot finishes Level 1, and after a reload the profile names Level 2", async () => {
  const context = await shared.browser.newContext({ viewport: { width: 640, height: 360 } });
  const { page, lines } = await openGame(context, shared.server.url + "/?autoplay=1&autoplay-levels=1");
  await waitForLine(page, lines, /level 1 started/, kStart);
  await waitForLine(page, lines, /level 1 completed/, kLevel);
  await page.waitForFunction(() => window.juiceYardRunEnded !== undefined, null, { timeout: kStart });
  assert.equal(await page.evaluate(() => window.juiceYardRunEnded), 0);
  await waitForLine(page, lines, /finished; profile saved/, 1000);
  const stored = await page.evaluate(() => localStorage.getItem("juiceyard:/data/prefs.json"));
  assert.ok(stored, "nothing kept in the browser's storage");
  assert.equal(JSON.parse(JSON.parse(stored).Brixo_Profile_1).level, 2);

  lines.length = 0;
  await page.goto(shared.server.url + "/");
  await waitForLine(page, lines, /scene "Level 2" loaded/, kStart);
  assert.equal(lines.filter((line) => /scene "Level 1" loaded/.test(line)).length, 0);
  await context.close();
});

test("a corrupt stored profile gives a fresh one, keeps the bad text and warns once", async () => {
  const context = await shared.browser.newContext({ viewport: { width: 640, height: 360 } });
  const bad = JSON.stringify({ Brixo_Profile_1: "{\"level\": 7, not json" }, null, 2) + "\n";
  // A page of the same origin that is not the game, to write the storage before the game reads it.
  const blank = await context.newPage();
  await blank.goto(shared.server.url + "/no-such-page");
  await blank.evaluate((text) => localStorage.setItem("juiceyard:/data/prefs.json", text), bad);
  await blank.close();

  const { page, lines } = await openGame(context, shared.server.url + "/");
  await waitForLine(page, lines, /level 1 started/, kStart);
  const warnings = lines.filter((line) => /the profile "Brixo_Profile_1" .* is not a profile document/.test(line));
  assert.equal(warnings.length, 1, lines.join("\n"));
  assert.match(warnings[0], /starting a new profile/);
  await waitForLine(page, lines, /profile saved/, kStart);
  const kept = await page.evaluate(() => {
    const items = {};
    for (let i = 0; i < localStorage.length; ++i) items[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
    return items;
  });
  const asideKeys = Object.keys(kept).filter((key) => key.startsWith("juiceyard:/data/prefs.json.corrupt-"));
  assert.equal(asideKeys.length, 1, Object.keys(kept).join(", "));
  assert.equal(kept[asideKeys[0]], bad);
  assert.equal(JSON.parse(JSON.parse(kept["juiceyard:/data/prefs.json"]).Brixo_Profile_1).level, 1);
  await context.close();
});
