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

// The audio worklet's own work, measured in node with the same modules: the
// machine, the sound and the General MIDI synthesizer, 128 frames a block.
{
  const { loadMachine } = await import(path.join(site, "machine.js"));
  const { makeGmSynth } = await import(path.join(site, "gm_synth.js"));
  const { LiveRun } = await import(path.join(site, "live_run.js"));
  const font = fs.readFileSync(path.join(site, "gm-instruments.sf2"));
  const synth = await makeGmSynth(44100, font.buffer.slice(font.byteOffset, font.byteOffset + font.length));
  const machine = await loadMachine(fs.readFileSync(path.join(site, "intro.wasm")), {
    midiMessage: (bytes) => synth.message(bytes),
    midiRender: (left, right) => synth.render(left, right),
  });
  synth.setUp(machine.synthSettings());
  machine.hasMidi = true;
  const live = new LiveRun(machine);
  live.start();
  const left = new Float32Array(128);
  const right = new Float32Array(128);
  const blocks = Math.round((seconds * 44100) / 128);
  let worst = 0;
  const slow = [];
  const started = performance.now();
  for (let i = 0; i < blocks; ++i) {
    const t = performance.now();
    live.render(left, right);
    const took = performance.now() - t;
    if (took > 2) slow.push(`${(i * 128 / 44100).toFixed(2)}s:${took.toFixed(1)}`);
    worst = Math.max(worst, took);
  }
  const ms = performance.now() - started;
  console.log(`worklet work: ${(ms / seconds).toFixed(1)} ms a second of sound (${seconds} s, ${machine.ticks()} ticks),` +
    ` longest 128-frame block ${worst.toFixed(2)} ms of its 2.90 ms; blocks over 2 ms: ${slow.length} ${slow.slice(0, 12).join(" ")}`);
}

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
  const firstMs = await page.evaluate(() => Number(document.body.dataset.firstPictureMs));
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
  // From the first picture on, and again after the first two seconds.
  const first = await at();
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const start = await at();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const end = await at();
  if (first.underruns !== null)
    console.log(`underruns in the first two seconds: ${start.underruns - first.underruns}` +
      ` (${(start.underrunSeconds - first.underrunSeconds).toFixed(4)} s)`);
  const wall = (end.time - start.time) / 1000;
  console.log(`first picture ${firstMs} ms after the click; audio latency ${await page.evaluate(() => [window.measuredContext.baseLatency, window.measuredContext.outputLatency].join(" + "))} s`);
  console.log(`pictures: ${((end.pictures - start.pictures) / wall).toFixed(2)} a second over ${wall.toFixed(1)} s`);
  console.log(`audio clock: ${((end.audioTime - start.audioTime) / wall).toFixed(4)} s a second`);
  if (end.underruns === null) console.log("underruns: the browser has no AudioContext.playbackStats");
  else console.log(`underruns after them: ${end.underruns - start.underruns} (${(end.underrunSeconds - start.underrunSeconds).toFixed(4)} s)`);
} finally {
  await browser.close();
  server.close();
}
