// Prints the installed page's start figures (not a test: nothing here passes or fails on time):
// the download as served (gzip), page start to the first drawn frame on the first start and on
// the second (from the service worker's copy), and the bytes the second start takes from the
// network beside the worker's update check.
// Usage: node start-figures.mjs [width] [height]
import { startServer, launchBrowser, openGame, waitForLine } from "./page.mjs";
import { activeWorkerCaches, countNetwork } from "./app.mjs";

const width = Number(process.argv[2] || 1280);
const height = Number(process.argv[3] || 720);
const server = await startServer();
const browser = await launchBrowser();
try {
  let bytes = 0;
  for (const name of ["/", "/storage.js", "/juiceyard.js", "/juiceyard.wasm", "/juiceyard.data"]) {
    const response = await fetch(server.url + name, { headers: { "Accept-Encoding": "gzip" } });
    bytes += Number(response.headers.get("content-length"));
  }
  const context = await browser.newContext({ viewport: { width, height } });
  const { page, lines } = await openGame(context, server.url + "/");
  await waitForLine(page, lines, /level 1 started/, 120000);
  const first = await page.evaluate(() => window.juiceYardFirstFrame);
  await activeWorkerCaches(page);
  const network = await countNetwork(context, page);
  lines.length = 0;
  await page.reload();
  await waitForLine(page, lines, /level 1 started/, 120000);
  const second = await page.evaluate(() => window.juiceYardFirstFrame);
  await page.waitForTimeout(2000);
  console.log(`download (gzip, as served): ${(bytes / 1e6).toFixed(2)} MB`);
  console.log(`page start to first drawn frame: first start ${Math.round(first)} ms, second start ${Math.round(second)} ms`);
  console.log(`second start from the network: ${network.bytes} bytes in ${network.urls.length} requests ${network.urls.join(" ")}`);
} finally {
  await browser.close();
  await server.stop();
}
