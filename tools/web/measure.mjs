// Measures the web page in the machine's headless Chromium: the size of its
// files, how fast ?frames=3000 renders, and a live run started by a click:
// the time to the first picture, the pictures a second, and the audio
// output's underruns where the browser reports them (AudioContext.playbackStats).
//
//   node tools/web/measure.mjs [SECONDS]     (after tools/web/build-site.sh)
// Run it under `taskset -c 0,1` for a 2-core machine.
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { serveFolder } from "./static_server.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = path.join(root, "build-web/site");
const puppeteer = createRequire(path.join(root, "build-web/npm/node_modules/noop.js"))("puppeteer-core");
const seconds = Number(process.argv[2] || 20);

let pageBytes = 0;
for (const name of fs.readdirSync(site)) if (!name.endsWith(".sf2")) pageBytes += fs.statSync(path.join(site, name)).size;
console.log(`page files without the sound font: ${pageBytes} bytes`);

const server = await serveFolder(site);
const base = `http://127.0.0.1:${server.address().port}`;
const args = ["--headless=new", "--no-first-run", "--disable-gpu", "--autoplay-policy=no-user-gesture-required"];
if (process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", args });
try {
  const page = await browser.newPage();
  await page.goto(`${base}/index.html?frames=3000`);
  await page.waitForSelector("body[data-frame]", { timeout: 60000 });
  const renderMs = Number(await page.evaluate(() => document.body.dataset.renderMs));
  console.log(`?frames=3000: ${renderMs} ms, ${(60000 / renderMs).toFixed(0)} times real time`);

  await page.evaluateOnNewDocument(() => {
    // Keeps the page's audio context for the statistics.
    const Original = window.AudioContext;
    window.AudioContext = class extends Original {
      constructor(...a) {
        super(...a);
        window.measuredContext = this;
      }
    };
  });
  await page.goto(`${base}/index.html`);
  await page.click("#start");
  await page.waitForFunction(() => document.body.dataset.firstPictureMs, { timeout: 10000 });
  const first = await page.evaluate(() => Number(document.body.dataset.firstPictureMs));
  const at = async () =>
    page.evaluate(() => {
      const stats = window.measuredContext && window.measuredContext.playbackStats;
      return {
        time: performance.now(),
        pictures: Number(document.body.dataset.pictures),
        ticks: Number(document.body.dataset.ticks || 0),
        underruns: stats ? stats.underrunEvents : null,
        underrunSeconds: stats ? stats.underrunDuration : null,
        audioTime: window.measuredContext ? window.measuredContext.currentTime : null,
      };
    });
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const start = await at();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const end = await at();
  const wall = (end.time - start.time) / 1000;
  console.log(`first picture ${first} ms after the click`);
  console.log(`pictures: ${((end.pictures - start.pictures) / wall).toFixed(2)} a second over ${wall.toFixed(1)} s`);
  console.log(`audio clock: ${((end.audioTime - start.audioTime) / wall).toFixed(4)} s a second`);
  if (end.underruns === null) console.log("underruns: the browser has no AudioContext.playbackStats");
  else console.log(`underruns: ${end.underruns - start.underruns} (${(end.underrunSeconds - start.underrunSeconds).toFixed(4)} s)`);
} finally {
  await browser.close();
  server.close();
}
