// Measures the web page in the machine's headless Chromium: the size of its
// files, how fast ?frames=3000 renders, the audio worklet's own work, and,
// on each network (none, puppeteer's "Fast 4G" and "Fast 3G"), a visitor who
// clicks the start button the moment it shows: the bytes transferred before
// the click, the time from the click to the first picture, the General MIDI
// sound's progress line and when it joins, whether the click was kept, the
// pictures a second and the audio output's underruns where the browser
// reports them (AudioContext.playbackStats); then a second visit's bytes.
//
//   node tools/web/measure.mjs [SECONDS] [NETWORK...]   (after tools/web/build-site.sh)
// Run it under `taskset -c 0,1` for a two-core machine.
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { serveFolder } from "./static_server.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = path.join(root, "build-web/site");
const require = createRequire(path.join(root, "build-web/npm/node_modules/noop.js"));
const puppeteer = require("puppeteer-core");
const { PredefinedNetworkConditions } = puppeteer;
const seconds = Number(process.argv[2] || 10);
const networks = process.argv.length > 3 ? process.argv.slice(3) : ["none", "Fast 4G", "Fast 3G"];

let pageBytes = 0;
for (const name of fs.readdirSync(site)) if (!name.endsWith(".sf2")) pageBytes += fs.statSync(path.join(site, name)).size;
console.log(`page files without the sound font: ${pageBytes} bytes`);

// The audio worklet's own work, measured in node with the same modules: the
// machine, the sound and the General MIDI synthesizer, 128 frames a block;
// and the synthesizer's steps as the worklet takes them, one a block.
{
  const { loadMachine } = await import(path.join(site, "machine.js"));
  const { gmSynthSteps } = await import(path.join(site, "gm_synth.js"));
  const { LiveRun } = await import(path.join(site, "live_run.js"));
  const font = fs.readFileSync(path.join(site, "gm-instruments.sf2"));
  const steps = gmSynthSteps(44100, font.buffer.slice(font.byteOffset, font.byteOffset + font.length));
  const stepMs = [];
  let synth = null;
  for (;;) {
    const t = performance.now();
    const step = steps.next();
    stepMs.push(performance.now() - t);
    if (step.done) {
      synth = step.value;
      break;
    }
    await step.value;
  }
  console.log(`synthesizer made in ${stepMs.length} steps, the longest ${Math.max(...stepMs).toFixed(1)} ms` +
    ` (node, cold), ${stepMs.reduce((a, b) => a + b, 0).toFixed(1)} ms in all`);
  const machine = await loadMachine(fs.readFileSync(path.join(site, "intro.wasm")), {
    midiMessage: (bytes) => synth.message(bytes),
    midiRender: (left, right) => synth.render(left, right),
  });
  machine.hasMidi = true;
  const live = new LiveRun(machine);
  live.start();
  const left = new Float32Array(128);
  const right = new Float32Array(128);
  const blocks = Math.round((seconds * 44100) / 128);
  let worst = 0;
  let slow = 0;
  const started = performance.now();
  for (let i = 0; i < blocks; ++i) {
    const t = performance.now();
    live.render(left, right);
    const took = performance.now() - t;
    if (took > 2) ++slow;
    worst = Math.max(worst, took);
  }
  const ms = performance.now() - started;
  console.log(`worklet work: ${(ms / seconds).toFixed(1)} ms a second of sound (${seconds} s),` +
    ` longest 128-frame block ${worst.toFixed(2)} ms of its 2.90 ms; blocks over 2 ms: ${slow}`);
}

const server = await serveFolder(site);
const base = `http://127.0.0.1:${server.address().port}`;
const args = ["--headless=new", "--no-first-run", "--disable-gpu"];
if (process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", args });

// Bytes the page's requests took on the wire since `since` (DevTools' own count).
function wireCounter(client) {
  let bytes = 0;
  client.on("Network.loadingFinished", (event) => (bytes += event.encodedDataLength));
  return () => bytes;
}

async function visit(network) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const client = await page.createCDPSession();
  await client.send("Network.enable");
  const wire = wireCounter(client);
  if (network !== "none") await page.emulateNetworkConditions(PredefinedNetworkConditions[network]);
  await page.evaluateOnNewDocument(() => {
    // Keeps the page's audio context for its statistics, and every line
    // the page says.
    const Original = window.AudioContext;
    window.AudioContext = class extends Original {
      constructor(...a) {
        super(...a);
        window.measuredContext = this;
      }
    };
    window.linesSaid = [];
    document.addEventListener("DOMContentLoaded", () => {
      const line = document.getElementById("message");
      new MutationObserver(() => window.linesSaid.push([performance.now(), line.textContent])).observe(line, {
        childList: true,
        characterData: true,
        subtree: true,
      });
    });
  });
  const opened = Date.now();
  // Not waiting for the load: the visitor clicks as soon as the button shows.
  const loading = page.goto(`${base}/index.html`, { timeout: 180000 });
  loading.catch(() => {});
  await page.waitForSelector("#start", { visible: true, timeout: 120000 });
  const buttonMs = Date.now() - opened;
  const beforeClick = wire();
  await page.click("#start");
  await page.waitForFunction(() => document.body.dataset.firstPictureMs, { timeout: 120000 });
  const first = await page.evaluate(() => Number(document.body.dataset.firstPictureMs));
  await page.waitForFunction(() => document.body.dataset.gmJoinedMs, { timeout: 180000 }).catch(() => {});
  const sample = () =>
    page.evaluate(() => {
      const stats = window.measuredContext && window.measuredContext.playbackStats;
      return {
        time: performance.now(),
        pictures: Number(document.body.dataset.pictures),
        underruns: stats ? stats.underrunEvents : null,
        audioTime: window.measuredContext ? window.measuredContext.currentTime : null,
      };
    });
  // The two seconds after the join apart from the steady run after them.
  const joinedAt = await sample();
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const start = await sample();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const end = await sample();
  const found = await page.evaluate(() => ({
    joined: Number(document.body.dataset.gmJoinedMs || 0),
    startShown: !document.getElementById("start").hidden,
    progress: window.linesSaid.filter(([, text]) => text.startsWith("Loading the General MIDI")).map(([, text]) => text),
  }));
  const wall = (end.time - start.time) / 1000;
  console.log(`\n${network}: start button after ${buttonMs} ms; ${beforeClick} bytes on the wire before the click`);
  console.log(`  first picture ${first.toFixed(0)} ms after the click; the click ${found.startShown ? "was LOST" : "was kept"}`);
  console.log(`  General MIDI joined ${found.joined ? `${found.joined.toFixed(0)} ms after the click` : "not at all"};` +
    ` progress lines: ${found.progress.length ? `${found.progress[0]} ... ${found.progress.at(-1)}` : "none"}`);
  console.log(`  pictures: ${((end.pictures - start.pictures) / wall).toFixed(2)} a second;` +
    ` audio clock ${((end.audioTime - start.audioTime) / wall).toFixed(4)} s a second;` +
    ` underruns ${end.underruns === null ? "not reported" : `${start.underruns - joinedAt.underruns} in the two seconds after the join, ${end.underruns - start.underruns} in the ${wall.toFixed(1)} s after them`}`);
  // The second visit, with the first one's cache.
  const again = wire();
  await page.goto(`${base}/index.html`);
  await page.waitForSelector("body[data-ready]", { timeout: 120000 });
  await new Promise((resolve) => setTimeout(resolve, 1000));
  console.log(`  a second visit: ${wire() - again} bytes on the wire`);
  await context.close();
}

try {
  {
    const page = await browser.newPage();
    await page.goto(`${base}/index.html?frames=3000`);
    await page.waitForSelector("body[data-frame]", { timeout: 60000 });
    const renderMs = Number(await page.evaluate(() => document.body.dataset.renderMs));
    console.log(`?frames=3000: ${renderMs} ms, ${(60000 / renderMs).toFixed(0)} times real time`);
    await page.close();
  }
  {
    // A visitor who reads the page a while before clicking: what it loads
    // before the click.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const client = await page.createCDPSession();
    await client.send("Network.enable");
    const wire = wireCounter(client);
    await page.goto(`${base}/index.html`, { waitUntil: "networkidle0" });
    await new Promise((resolve) => setTimeout(resolve, 1000));
    console.log(`a page left alone until it is idle: ${wire()} bytes on the wire before the click`);
    await context.close();
  }
  for (const network of networks) await visit(network);
} finally {
  await browser.close();
  server.close();
}
