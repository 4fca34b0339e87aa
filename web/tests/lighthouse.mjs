// Prints Lighthouse's mobile audit of the served page (not a test: the figures are reported):
// the category scores, the performance metrics and every failed audit of the scored categories.
// Drives the system's Chromium through the same launch as the browser tests.
// Usage: node lighthouse.mjs [--json FILE]
import fs from "node:fs";
import lighthouse from "lighthouse";
import { chromium } from "playwright-core";
import { startServer, chromiumPath } from "./page.mjs";

const jsonAt = process.argv.indexOf("--json");
const server = await startServer();
const port = 9300 + Math.floor(Math.random() * 500);
const browser = await chromium.launch({
  executablePath: chromiumPath(),
  headless: true,
  args: [`--remote-debugging-port=${port}`, "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         "--ignore-gpu-blocklist", "--disable-background-networking", "--disable-component-update",
         "--no-first-run", "--disable-quic"],
});
try {
  // Lighthouse's defaults are its mobile audit: a phone's screen, a slow network and CPU.
  const result = await lighthouse(server.url + "/", {
    port,
    output: "json",
    logLevel: "error",
    onlyCategories: ["performance", "accessibility", "best-practices", "seo"],
  });
  const report = result.lhr;
  if (jsonAt > 0) fs.writeFileSync(process.argv[jsonAt + 1], result.report);
  for (const category of Object.values(report.categories)) {
    console.log(`${category.title}: ${category.score === null ? "n/a" : category.score.toFixed(2)}`);
  }
  for (const id of ["first-contentful-paint", "largest-contentful-paint", "speed-index", "total-blocking-time",
                    "cumulative-layout-shift", "interactive"]) {
    const audit = report.audits[id];
    if (audit) console.log(`  ${audit.title}: ${audit.displayValue ?? audit.numericValue}`);
  }
  for (const key of ["accessibility", "best-practices", "seo"]) {
    for (const reference of report.categories[key].auditRefs) {
      const audit = report.audits[reference.id];
      if (reference.weight > 0 && audit.score !== null && audit.score < 1) console.log(`  failed (${key}): ${audit.id}: ${audit.title}`);
    }
  }
  if (report.runtimeError) console.log(`Lighthouse: ${report.runtimeError.message}`);
} finally {
  await browser.close();
  await server.stop();
}
