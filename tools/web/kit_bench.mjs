// Measures the board kit (kit.html) in the machine's headless Chromium:
// the preview's first picture after a change (from the last keystroke to
// the canvas drawn, the kit's data-change-ms), silent and with sound, and
// the size the kit's own files add to the site, raw and as the static
// server sends them compressed. Goals: 300 ms on a two-core machine, and
// 150 KB.
//
//   taskset -c 0,1 node tools/web/kit_bench.mjs [CHANGES]   (after tools/web/build-site.sh)
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { serveFolder } from "./static_server.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = path.join(root, "build-web/site");
const puppeteer = createRequire(path.join(root, "build-web/npm/node_modules/noop.js"))("puppeteer-core");
const changes = Number(process.argv[2] || 20);

const cores = fs.readFileSync("/proc/self/status", "utf8").match(/Cpus_allowed_list:\s*(.*)/)[1];
console.log(`cores this run may use: ${cores}`);

const server = await serveFolder(site);
const base = `http://127.0.0.1:${server.address().port}`;

// The kit's own files: the page, its modules and style, the site's list.
const kitFiles = fs.readdirSync(site).filter((name) => /^kit.*\.(html|js|css)$|^zip_writer\.js$|^site-files\.txt$/.test(name));
function served(name) {
  return new Promise((resolve, reject) => {
    http
      .get(`${base}/${name}`, { headers: { "Accept-Encoding": "br, gzip" } }, (response) => {
        let size = 0;
        response.on("data", (chunk) => (size += chunk.length));
        response.on("end", () => resolve({ size, encoding: response.headers["content-encoding"] ?? "none" }));
      })
      .on("error", reject);
  });
}
let raw = 0;
let compressed = 0;
for (const name of kitFiles) {
  const size = fs.statSync(path.join(site, name)).size;
  const sent = await served(name);
  raw += size;
  compressed += sent.size;
  console.log(`  ${name.padEnd(18)} ${String(size).padStart(6)} bytes, served ${String(sent.size).padStart(6)} (${sent.encoding})`);
}
console.log(`the kit's ${kitFiles.length} files: ${raw} bytes raw, ${compressed} bytes served compressed (goal: 150 KB)`);

const args = ["--headless=new", "--no-first-run", "--disable-gpu", "--mute-audio"];
if (process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", args });

function summary(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(0)} ms, 90th percentile ${at(0.9).toFixed(0)} ms, worst ${sorted.at(-1).toFixed(0)} ms`;
}

// One change: a character of the board's name typed, and the new run's
// first picture awaited.
async function change(page, character) {
  const runs = Number(await page.$eval("#preview", (preview) => preview.dataset.runs));
  await page.evaluate(() => {
    const editor = document.getElementById("board-text");
    const at = editor.value.indexOf('board "') + 7;
    editor.focus();
    editor.setSelectionRange(at, at + 1);
  });
  await page.keyboard.type(character);
  await page.waitForFunction(
    (runs) => {
      const preview = document.getElementById("preview").dataset;
      return Number(preview.runs) > runs && preview.shownRun === preview.runs && document.body.dataset.settled === "true";
    },
    { timeout: 20000, polling: 5 },
    runs,
  );
  return Number(await page.$eval("#preview", (preview) => preview.dataset.changeMs));
}

try {
  for (const sound of [false, true]) {
    const page = await browser.newPage();
    await page.goto(`${base}/kit.html`);
    await page.waitForSelector("#preview[data-frame]");
    if (sound) {
      await page.click("#preview-sound");
      await page.waitForFunction(() => document.getElementById("preview-sound").textContent === "Sound off", { timeout: 30000 });
      await page.waitForFunction(() => Number(document.getElementById("preview").dataset.frame) > 10, { timeout: 30000 });
    }
    const times = [];
    for (let i = 0; i < changes; ++i) {
      times.push(await change(page, "STORMHARBOUR"[i % 12]));
      // The preview plays a while before the next change, as it would.
      await new Promise((resolve) => setTimeout(resolve, 300));
    }
    const settle = await page.evaluate(() => document.body.dataset.settleMs);
    console.log(
      `first picture after a change, ${sound ? "with sound (audio worklet)" : "silent"}: ${summary(times)}` +
        ` over ${changes} changes, of which ${settle} ms wait for the typing to pause (goal: 300 ms)`,
    );
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
