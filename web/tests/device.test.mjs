// The phone's side of the web build in headless Chromium: the sound sleeps until the first tap,
// then plays, and follows the page's visibility; a light pulse reaches navigator.vibrate only
// with vibration on; a reload mid-level resumes the level's board.
import { test } from "node:test";
import assert from "node:assert/strict";
import { serverAndBrowserForTheFile, openGame, waitForLine } from "./page.mjs";

const kStart = 120000;
const kPlay = 300000;
// Louder than rounding noise, far quieter than any clip the game plays.
const kSilence = 0.001;
const kPrefs = "juiceyard:/data/prefs.json";
const kPhone = { viewport: { width: 640, height: 360 }, hasTouch: true, isMobile: true };
const shared = serverAndBrowserForTheFile();

async function startedGame(context, query) {
  const { page, lines } = await openGame(context, shared.server.url + "/" + query);
  await waitForLine(page, lines, /level 1 started/, kStart);
  await page.waitForFunction(() => window.juiceYardFrames > 10, null, { timeout: kStart });
  return { page, lines };
}

// A tap in the lower middle of the screen, where the joystick would appear.
const tap = (page) => page.touchscreen.tap(320, 270);

async function loudestWithin(page, milliseconds) {
  let loudest = 0;
  const deadline = Date.now() + milliseconds;
  while (Date.now() < deadline && loudest <= kSilence) {
    loudest = Math.max(loudest, await page.evaluate(() => JuiceYardDevice.audioPeak()));
    await page.waitForTimeout(100);
  }
  return loudest;
}

function setShown(page, shown) {
  return page.evaluate((visible) => {
    Object.defineProperty(document, "visibilityState", { value: visible ? "visible" : "hidden", configurable: true });
    Object.defineProperty(document, "hidden", { value: !visible, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, shown);
}

const audioState = (page) => page.evaluate(() => JuiceYardDevice.audioState());

// Headless Chromium lets every page play sound at once; this holds the page to a phone's rule:
// an audio context starts asleep and wakes only once the page has had a gesture.
const phoneAudioRule = (context) =>
  context.addInitScript(() => {
    const Base = window.AudioContext;
    window.AudioContext = class extends Base {
      constructor(...options) {
        super(...options);
        if (!navigator.userActivation.hasBeenActive) super.suspend();
      }
      resume() {
        return navigator.userActivation.hasBeenActive ? super.resume() : new Promise(() => {});
      }
    };
  });

test("the sound sleeps until the first tap, then plays; it sleeps while the page is hidden and plays again when shown", async () => {
  const context = await shared.browser.newContext(kPhone);
  await phoneAudioRule(context);
  const { page } = await startedGame(context, "");
  await page.waitForFunction(() => JuiceYardDevice.audioState() !== "none", null, { timeout: kStart });
  await page.waitForTimeout(500);
  assert.equal(await audioState(page), "suspended", "the browser let the sound start before any gesture");

  await tap(page);
  await page.waitForFunction(() => JuiceYardDevice.audioState() === "running", null, { timeout: 5000 });
  const playing = await loudestWithin(page, 10000);
  assert.ok(playing > kSilence, `the music is silent after a tap (peak ${playing})`);

  await setShown(page, false);
  await page.waitForFunction(() => JuiceYardDevice.audioState() === "suspended", null, { timeout: 5000 });
  await setShown(page, true);
  await page.waitForFunction(() => JuiceYardDevice.audioState() === "running", null, { timeout: 5000 });
  const again = await loudestWithin(page, 10000);
  assert.ok(again > kSilence, `the music stayed silent once the page was shown again (peak ${again})`);
  await context.close();
});

// The paid bottles of the running level as the stored prefs hold them; null without a record.
async function storedPaid(page) {
  return page.evaluate((key) => {
    const prefs = localStorage.getItem(key);
    const record = prefs && JSON.parse(prefs).JuiceYard_LevelProgress;
    return record ? JSON.parse(record).paid.reduce((sum, paid) => sum + paid, 0) : null;
  }, kPrefs);
}

async function waitForPaid(page, lines, least) {
  const deadline = Date.now() + kPlay;
  while (Date.now() < deadline) {
    const paid = await storedPaid(page);
    if (paid !== null && paid >= least) return paid;
    const failure = lines.find((line) => line.startsWith("pageerror:"));
    if (failure) throw new Error(failure);
    await page.waitForTimeout(100);
  }
  throw new Error(`the bot had not sold ${least} bottles within ${kPlay} ms; the page said:\n` + lines.join("\n"));
}

// Every navigator.vibrate call of the page, kept in window.juiceYardVibrations.
const recordVibrations = (context) =>
  context.addInitScript(() => {
    window.juiceYardVibrations = [];
    const vibrate = typeof navigator.vibrate === "function" ? navigator.vibrate.bind(navigator) : () => true;
    Object.defineProperty(navigator, "vibrate", {
      configurable: true,
      value: (pattern) => {
        window.juiceYardVibrations.push(pattern);
        return vibrate(pattern);
      },
    });
  });

test("a light pulse vibrates the phone with vibration on, and does nothing with it off", async () => {
  const context = await shared.browser.newContext(kPhone);
  await recordVibrations(context);
  const first = await startedGame(context, "?autoplay=1&seed=7");
  await tap(first.page);
  const sold = await waitForPaid(first.page, first.lines, 1);
  const on = await first.page.evaluate(() => window.juiceYardVibrations);
  assert.ok(on.length > 0, "no vibration while the bot cut fruit and sold a bottle");
  assert.ok(on.every((pattern) => pattern > 0 && pattern <= 100), `not a light pulse: ${on}`);

  // Vibration off in the stored profile, written while no game runs to overwrite it.
  await first.page.goto(shared.server.url + "/no-such-page");
  await first.page.evaluate((key) => {
    const prefs = JSON.parse(localStorage.getItem(key));
    const profile = JSON.parse(prefs.Brixo_Profile_1);
    profile.settings.useVibrations = false;
    prefs.Brixo_Profile_1 = JSON.stringify(profile);
    localStorage.setItem(key, JSON.stringify(prefs));
  }, kPrefs);
  await first.page.close();

  const second = await startedGame(context, "?autoplay=1&seed=7");
  await tap(second.page);
  await waitForPaid(second.page, second.lines, sold + 1);
  assert.deepEqual(await second.page.evaluate(() => window.juiceYardVibrations), []);
  await context.close();
});

test("a reload mid-level resumes the level with the bottles it had sold", async () => {
  const context = await shared.browser.newContext(kPhone);
  const { page, lines } = await startedGame(context, "?autoplay=1&seed=3");
  const before = await waitForPaid(page, lines, 2);

  lines.length = 0;
  await page.reload();
  await waitForLine(page, lines, /level 1 started/, kStart);
  // The first sale after the reload counts on from the stored lines; a fresh board would start at 1.
  const deadline = Date.now() + kPlay;
  let after = before;
  while (after === before && Date.now() < deadline) {
    after = (await storedPaid(page)) ?? 0;
    await page.waitForTimeout(100);
  }
  assert.ok(after > before, `${after} bottles paid after the reload, ${before} before it`);
  assert.equal(lines.filter((line) => /level progress .* starting the level fresh/.test(line)).length, 0, lines.join("\n"));
  await context.close();
});
