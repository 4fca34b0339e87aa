// Prints the web build's figures (not a test: nothing here passes or fails on time): the download
// as served (gzip), page start to the first drawn frame, and frames per second in Level 1.
// Usage: node figures.mjs [seconds] [width] [height]
import { startServer, launchBrowser, openGame, waitForLine } from "./page.mjs";

const seconds = Number(process.argv[2] || 10);
const width = Number(process.argv[3] || 1280);
const height = Number(process.argv[4] || 720);
const server = await startServer();
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width, height } });
  const { page, lines } = await openGame(context, server.url + "/");
  let bytes = 0;
  for (const name of ["/", "/storage.js", "/juiceyard.js", "/juiceyard.wasm", "/juiceyard.data"]) {
    const response = await fetch(server.url + name, { headers: { "Accept-Encoding": "gzip" } });
    bytes += Number(response.headers.get("content-length"));
  }
  await waitForLine(page, lines, /level 1 started/, 120000);
  const firstFrame = await page.evaluate(() => window.juiceYardFirstFrame);
  await page.waitForTimeout(1000);
  const start = await page.evaluate(() => [window.juiceYardFrames, performance.now()]);
  await page.waitForTimeout(seconds * 1000);
  const end = await page.evaluate(() => [window.juiceYardFrames, performance.now()]);
  const fps = ((end[0] - start[0]) * 1000) / (end[1] - start[1]);
  console.log(`download (gzip, as served): ${(bytes / 1e6).toFixed(2)} MB`);
  console.log(`page start to first drawn frame: ${Math.round(firstFrame)} ms`);
  console.log(`frames per second in Level 1 at ${width}x${height}: ${fps.toFixed(1)}`);
  console.log(lines.filter((line) => /first frame drawn/.test(line)).join("\n"));
} finally {
  await browser.close();
  server.stop();
}
