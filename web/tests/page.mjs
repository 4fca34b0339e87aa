// Shared by the browser tests: the page's server (web/serve.py) and headless Chromium from the
// system (playwright-core drives it; it downloads no browser of its own).
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { before, after } from "node:test";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const buildFolder = process.env.JY_WEB_BUILD || path.resolve(here, "../../build/web/juiceyard");

export function chromiumPath() {
  if (process.env.JY_CHROMIUM) return process.env.JY_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {}
  }
  return null;
}

// Starts web/serve.py on a loopback port (a free one unless given) for the built page or another
// folder; resolves to { url, port, stop }.
export async function startServer({ folder = buildFolder, port: wanted = 0 } = {}) {
  const portFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "jy-web-")), "port");
  const server = spawn("python3", [path.resolve(here, "../serve.py"), folder, "--port", String(wanted), "--port-file", portFile], {
    stdio: ["ignore", "ignore", "inherit"],
    env: { ...process.env, JY_SERVE_QUIET: "1" },
  });
  for (let tries = 0; tries < 600; ++tries) {
    if (server.exitCode !== null) throw new Error("web/serve.py stopped with code " + server.exitCode);
    if (fs.existsSync(portFile) && fs.readFileSync(portFile, "utf8")) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const port = Number(fs.readFileSync(portFile, "utf8"));
  const stopped = new Promise((resolve) => server.once("exit", resolve));
  return {
    url: `http://127.0.0.1:${port}`,
    port,
    stop: () => {
      server.kill();
      return stopped;
    },
  };
}

// Frames as fast as the page draws them, not paced by the 60 Hz of the headless display.
export const kUnpacedFlags = ["--disable-frame-rate-limit", "--disable-gpu-vsync"];

export async function launchBrowser(extraFlags = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--no-first-run", "--disable-quic", "--autoplay-policy=no-user-gesture-required",
      ...extraFlags,
    ],
  });
}

// One server and one browser for all the tests of a file: started before the first, closed after
// the last. The returned object's `server` and `browser` are there once the tests run.
export function serverAndBrowserForTheFile() {
  const shared = {};
  before(async () => {
    shared.server = await startServer();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.stop();
  });
  return shared;
}

// A page whose console lines (the game's output and warnings) are collected in `lines`.
export async function openGame(context, url) {
  const page = await context.newPage();
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  page.on("pageerror", (error) => lines.push("pageerror: " + error.message));
  await page.goto(url);
  return { page, lines };
}

export async function waitForLine(page, lines, pattern, timeout) {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    const found = lines.find((line) => pattern.test(line));
    if (found) return found;
    const failure = lines.find((line) => line.startsWith("pageerror:"));
    if (failure) throw new Error(failure + "\n" + lines.join("\n"));
    await page.waitForTimeout(200);
  }
  throw new Error(`no console line matching ${pattern} within ${timeout} ms; the page said:\n` + lines.join("\n"));
}

// Frames per second the page draws over `seconds` of Level 1, a second after it started.
export async function levelOneFps(page, lines, seconds) {
  await waitForLine(page, lines, /level 1 started/, 120000);
  await page.waitForTimeout(1000);
  const start = await page.evaluate(() => [window.juiceYardFrames, performance.now()]);
  await page.waitForTimeout(seconds * 1000);
  const end = await page.evaluate(() => [window.juiceYardFrames, performance.now()]);
  return ((end[0] - start[0]) * 1000) / (end[1] - start[1]);
}

// Gives the page one PNG decoder (the browser has one; Node has none): window.pixelsOf(base64)
// resolves to the picture's RGBA bytes.
async function definePixelReader(page) {
  await page.evaluate(() => {
    if (window.pixelsOf) return;
    window.pixelsOf = async (base64) => {
      const image = new Image();
      image.src = "data:image/png;base64," + base64;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height).data;
    };
  });
}

// How a screenshot looks: distinct colours (in steps of 16) and the share of its commonest one.
export async function describeImage(page, png) {
  await definePixelReader(page);
  return page.evaluate(async (base64) => {
    const pixels = await window.pixelsOf(base64);
    const counts = new Map();
    for (let at = 0; at < pixels.length; at += 4) {
      const key = (pixels[at] >> 4) * 256 + (pixels[at + 1] >> 4) * 16 + (pixels[at + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    return { colours: counts.size, commonest: Math.max(...counts.values()) / (pixels.length / 4) };
  }, png.toString("base64"));
}

// Share of pixels that differ clearly between two screenshots of the same size.
export async function changedShare(page, before, after) {
  await definePixelReader(page);
  return page.evaluate(async ([first, second]) => {
    const a = await window.pixelsOf(first);
    const b = await window.pixelsOf(second);
    let changed = 0;
    for (let at = 0; at < a.length; at += 4) {
      if (Math.abs(a[at] - b[at]) + Math.abs(a[at + 1] - b[at + 1]) + Math.abs(a[at + 2] - b[at + 2]) > 48) ++changed;
    }
    return changed / (a.length / 4);
  }, [before.toString("base64"), after.toString("base64")]);
}
