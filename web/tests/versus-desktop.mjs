// Prints the browser's frame rate against the desktop build's at the same size (not a test:
// nothing here passes or fails on time). The two take turns, so a machine that others load
// weighs on both alike; each pair gives a ratio, and the median of the pairs is the figure.
// Both show Level 1 from a fresh profile without input. The desktop runs in a private Xvfb,
// where nothing paces its frames. The page's frames are paced by requestAnimationFrame at the
// headless display's 60 Hz, which caps the ratio at 60 / desktop: so the page is also measured
// unpaced (Chromium without its frame-rate limit), where every frame's drawing still runs but
// the compositor shows only some of them; that is the like-for-like figure.
// Usage: node versus-desktop.mjs [pairs] [seconds] [width] [height]
// (JY_DESKTOP_GAME: the desktop binary, build/release/apps/juiceyard/juiceyard by default).
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startServer, launchBrowser, openGame, kUnpacedFlags, levelOneFps } from "./page.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "../..");
const pairs = Number(process.argv[2] || 3);
const seconds = Number(process.argv[3] || 8);
const width = Number(process.argv[4] || 1280);
const height = Number(process.argv[5] || 720);
const desktopGame = process.env.JY_DESKTOP_GAME || path.join(repo, "build/release/apps/juiceyard/juiceyard");
const kDisplayInterval = 1000 / 60;

// A private X server big enough for the window; resolves to { display, stop }.
async function startXvfb() {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${Math.max(width, 1920)}x${Math.max(height, 1080)}x24`,
    "-nolisten", "tcp", "-noreset"], { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const number = await new Promise((resolve, reject) => {
    xvfb.stdio[3].once("data", (data) => resolve(String(data).trim()));
    xvfb.once("exit", (code) => reject(new Error("Xvfb stopped with code " + code)));
  });
  return { display: ":" + number, stop: () => xvfb.kill() };
}

function desktopFps(display) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "jy-versus-"));
  try {
    const out = execFileSync(desktopGame, ["--assets", path.join(repo, "assets"), "--data-dir", data,
      "--seconds", String(seconds + 1), "--width", String(width), "--height", String(height)],
    { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"], env: { ...process.env, DISPLAY: display, WAYLAND_DISPLAY: "" } });
    const match = /median frame ([\d.]+) ms/.exec(out);
    if (!match) throw new Error("the desktop run printed no frame times:\n" + out);
    return 1000 / Number(match[1]);
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

async function browserFps(browser, server) {
  const context = await browser.newContext({ viewport: { width, height } });
  try {
    const { page, lines } = await openGame(context, server.url + "/");
    return await levelOneFps(page, lines, seconds);
  } finally {
    await context.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const xvfb = await startXvfb();
const server = await startServer();
const browser = await launchBrowser();
const unpacedBrowser = await launchBrowser(kUnpacedFlags);
try {
  const ratios = [], unpacedRatios = [];
  let paced = false;
  for (let pair = 1; pair <= pairs; ++pair) {
    const desktop = desktopFps(xvfb.display);
    const page = await browserFps(browser, server);
    const unpaced = await browserFps(unpacedBrowser, server);
    const atDisplayRate = page >= 0.95 * (1000 / kDisplayInterval);
    paced ||= atDisplayRate;
    ratios.push(page / desktop);
    unpacedRatios.push(unpaced / desktop);
    console.log(`pair ${pair}: desktop ${desktop.toFixed(1)} fps, browser ${page.toFixed(1)} fps` +
      `${atDisplayRate ? " (at the display rate)" : ""} (${(page / desktop).toFixed(2)}x), unpaced ` +
      `${unpaced.toFixed(1)} fps (${(unpaced / desktop).toFixed(2)}x)`);
  }
  console.log(`browser / desktop at ${width}x${height}, median of ${pairs} pairs: unpaced ${median(unpacedRatios).toFixed(2)}x, ` +
    `paced ${median(ratios).toFixed(2)}x` + (paced ? " (a floor: the page kept up with the display in some pairs)" : ""));
} finally {
  await unpacedBrowser.close();
  await browser.close();
  await server.stop();
  xvfb.stop();
}
