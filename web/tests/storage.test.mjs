// The profile in the browser's storage: any UTF-8 text in it comes back as it was, a damaged
// entry too large to copy stays where it is, and a full storage is reported as a failed save and
// tried again. Run by scripts/test when the web build and Chromium are there.
import { test } from "node:test";
import assert from "node:assert/strict";
import { serverAndBrowserForTheFile, openGame, waitForLine } from "./page.mjs";

const kStart = 120000;
const kLevel = 600000;
const kPrefs = "juiceyard:/data/prefs.json";
const shared = serverAndBrowserForTheFile();

// A new context whose storage holds `items` (and, with `fillLeaving`, filler items until at most
// that many characters of room are left) before the game reads it.
async function contextWithStorage(items, { fillLeaving = null } = {}) {
  const context = await shared.browser.newContext({ viewport: { width: 640, height: 360 } });
  // A page of the same origin that is not the game, to write the storage first.
  const blank = await context.newPage();
  await blank.goto(shared.server.url + "/no-such-page");
  await blank.evaluate(
    ([items, leave]) => {
      for (const [key, value] of Object.entries(items)) localStorage.setItem(key, value);
      if (leave === null) return;
      let chunk = 1 << 20;
      for (let n = 0; chunk > leave; ++n) {
        try {
          localStorage.setItem("filler-" + n, "f".repeat(chunk));
        } catch {
          chunk = Math.floor(chunk / 2);
        }
      }
    },
    [items, fillLeaving],
  );
  await blank.close();
  return context;
}

function storedItems(page) {
  return page.evaluate(() => {
    const items = {};
    for (let i = 0; i < localStorage.length; ++i) items[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
    return items;
  });
}

const copiesOf = (items) => Object.keys(items).filter((key) => key.startsWith(kPrefs + ".corrupt-"));
const prefsWith = (profileText) => JSON.stringify({ Brixo_Profile_1: profileText }, null, 2) + "\n";

test("text beyond ASCII in the stored profile comes back as it was", async (t) => {
  const cases = [
    {
      name: "a profile with an extra member loads",
      stored: prefsWith('{"level":2,"note":"café ☕ 🍊"}'),
      check: async (page, lines) => {
        assert.equal(await waitForLine(page, lines, /level \d+ started/, kStart), "juiceyard: level 2 started", lines.join("\n"));
        assert.equal(lines.filter((line) => /unreadable|not a profile document/.test(line)).length, 0, lines.join("\n"));
      },
    },
    {
      name: "a damaged profile's copy is the same text",
      stored: prefsWith('{"level": 7, "note": "café ☕", not json'),
      check: async (page, lines, stored) => {
        await waitForLine(page, lines, /profile saved/, kStart);
        assert.ok(lines.some((line) => /the profile "Brixo_Profile_1" .* is not a profile document/.test(line)), lines.join("\n"));
        const items = await storedItems(page);
        assert.equal(copiesOf(items).length, 1, Object.keys(items).join(", "));
        assert.equal(items[copiesOf(items)[0]], stored);
      },
    },
  ];
  for (const { name, stored, check } of cases) {
    await t.test(name, async () => {
      const context = await contextWithStorage({ [kPrefs]: stored });
      const { page, lines } = await openGame(context, shared.server.url + "/");
      await check(page, lines, stored);
      await context.close();
    });
  }
});

test("a damaged entry too large to copy into a nearly full storage stays, and nothing says it was copied", async (t) => {
  const big = "x".repeat(3500000);
  // Under the store's size limit, so the file is read and its profile found damaged.
  const readable = "x".repeat(800000);
  const cases = [
    { name: "the file is not JSON", stored: '{"Brixo_Profile_1": "' + big, warning: /preferences file .* is unreadable/ },
    { name: "the file is too big to read", stored: prefsWith('{"level": 7, ' + big), warning: /preferences file .* is unreadable: it is \d+ bytes, more than/ },
    { name: "the file holds a damaged profile", stored: prefsWith('{"level": 7, ' + readable), warning: /is not a profile document/ },
  ];
  for (const { name, stored, warning } of cases) {
    await t.test(name, async () => {
      const context = await contextWithStorage({ [kPrefs]: stored }, { fillLeaving: 200000 });
      const { page, lines } = await openGame(context, shared.server.url + "/");
      await waitForLine(page, lines, /level 1 started/, kStart);
      // A parse error may quote much of the text: a failure shows the warning's two ends.
      const said = lines.find((line) => warning.test(line)) || "";
      const shown = said.length > 600 ? said.slice(0, 300) + " … " + said.slice(-300) : said;
      assert.ok(said, lines.map((line) => line.slice(0, 300)).join("\n"));
      assert.ok(!/kept a copy|moved it to/.test(said), shown);
      assert.ok(/(not be saved|nothing is saved) this run/.test(said), shown);
      // Saving is off for the run, and the console says so; saves still come every second: give a few
      // of them the chance to write over it.
      await waitForLine(page, lines, /profile not saved/, kStart);
      await page.waitForTimeout(3000);
      const items = await storedItems(page);
      assert.equal(copiesOf(items).length, 0, Object.keys(items).join(", "));
      assert.ok(items[kPrefs] === stored, `the damaged entry changed: now ${String(items[kPrefs]).length} characters, its start ${String(items[kPrefs]).slice(0, 80)}`);
      await context.close();
    });
  }
});

test("with the storage full the run ends saying the profile was not saved", async () => {
  const context = await contextWithStorage({}, { fillLeaving: 0 });
  const { page, lines } = await openGame(context, shared.server.url + "/?autoplay=1&autoplay-levels=1");
  await waitForLine(page, lines, /level 1 started/, kStart);
  await waitForLine(page, lines, /level 1 completed/, kLevel);
  await page.waitForFunction(() => window.juiceYardRunEnded !== undefined, null, { timeout: kStart });
  await waitForLine(page, lines, /^juiceyard: finished/, 1000);
  assert.ok(lines.includes("juiceyard: finished; profile not saved"), lines.join("\n"));
  const warnings = lines.filter((line) => /cannot keep '\/data\/prefs\.json' in the browser's storage/.test(line));
  assert.equal(warnings.length, 1, lines.join("\n"));
  assert.equal((await storedItems(page))[kPrefs], undefined);
  await context.close();
});

test("a save the full storage refused is made once there is room again", async () => {
  const context = await contextWithStorage({}, { fillLeaving: 0 });
  const { page, lines } = await openGame(context, shared.server.url + "/");
  await waitForLine(page, lines, /profile not saved/, kStart);
  assert.ok(lines.some((line) => /cannot keep '\/data\/prefs\.json' in the browser's storage/.test(line)), lines.join("\n"));
  assert.equal((await storedItems(page))[kPrefs], undefined);
  await page.evaluate(() => localStorage.removeItem("filler-0"));
  await page.waitForFunction((key) => localStorage.getItem(key) !== null, kPrefs, { timeout: 10000 });
  const stored = JSON.parse((await storedItems(page))[kPrefs]);
  assert.equal(JSON.parse(stored.Brixo_Profile_1).level, 1);
  await context.close();
});
