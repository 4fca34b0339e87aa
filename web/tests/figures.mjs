// Prints the web build's figures (not a test: nothing here passes or fails on time): the download
// as served (gzip), page start to the first drawn frame, and frames per second in Level 1, paced
// by the headless display's 60 Hz as a user sees them and unpaced (what the page can draw).
// Usage: node figures.mjs [seconds] [width] [height]
import { startServer, launchBrowser, openGame, kUnpacedFlags, levelOneFps } from "./page.mjs";

const seconds = Number(process.argv[2] || 10);
const width = Number(process.argv[3] || 1280);
const height = Number(process.argv[4] || 720);

const server = await startServer();
const browser = await launchBrowser();
const unpacedBrowser = await launchBrowser(kUnpacedFlags);
try {
  const context = await browser.newContext({ viewport: { width, height } });
  const { page, lines } = await openGame(context, server.url + "/");
  let bytes = 0;
  for (const name of ["/", "/storage.js", "/juiceyard.js", "/juiceyard.wasm", "/juiceyard.data"]) {
    const response = await fetch(server.url + name, { headers: { "Accept-Encoding": "gzip" } });
    bytes += Number(response.headers.get("content-length"));
  }
  const fps = await levelOneFps(page, lines, seconds);
  const firstFrame = await page.evaluate(() => window.juiceYardFirstFrame);
  const unpacedContext = await unpacedBrowser.newContext({ viewport: { width, height } });
  const unpaced = await openGame(unpacedContext, server.url + "/");
  const unpacedFps = await levelOneFps(unpaced.page, unpaced.lines, seconds);
  console.log(`download (gzip, as served): ${(bytes / 1e6).toFixed(2)} MB`);
  console.log(`page start to first drawn frame: ${Math.round(firstFrame)} ms`);
  console.log(`frames per second in Level 1 at ${width}x${height}: ${fps.toFixed(1)} (unpaced ${unpacedFps.toFixed(1)})`);
  console.log(lines.filter((line) => /first frame drawn/.test(line)).join("\n"));
} finally {
  await unpacedBrowser.close();
  await browser.close();
  server.stop();
}
