// Opens the web page in the machine's headless Chromium and writes what it
// showed into a folder: the deterministic modes' downloads and text, or a
// live run started by a click and ended by a key. The page is served from
// 127.0.0.1 by a server of this script, stopped with the browser at the end.
//
//   node page_driver.mjs SITE_DIR NPM_DIR OUT_DIR QUERY        (QUERY: frames=N...)
//   node page_driver.mjs SITE_DIR NPM_DIR OUT_DIR --live[-without-worklets|-without-sound-font|-with-a-slow-sound-font|-ended-by-a-tap]
//   node page_driver.mjs SITE_DIR NPM_DIR OUT_DIR --addresses FILE
// --addresses opens each address of FILE (one a line, such as
// index.html?frames=1&board=NAME) until it has run, failed or is ready to
// start live, and writes what the N-th one showed into board-N.faults (a
// board's faults, one a line) and board-N.txt (name=value lines: whether
// it failed, ran or is ready, its message, what markup the faults hold).
// With PAGE_DRIVER_SCREENSHOT=F.png a deterministic run also saves the
// whole page as the browser showed it (the README's picture).
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";

import { serveFolder } from "../../../tools/web/static_server.mjs";
import { launchChromium } from "./headless_chromium.mjs";

const [siteArgument, npmDir, out, query] = process.argv.slice(2);
const site = path.resolve(siteArgument);
const puppeteer = createRequire(path.join(path.resolve(npmDir), "noop.js"))("puppeteer-core");
const kLimitMs = Number(process.env.PAGE_DRIVER_LIMIT_MS || 120000);

function saveDataUrl(url, file) {
  if (!url || !url.startsWith("data:")) return false;
  fs.writeFileSync(path.join(out, file), Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
  return true;
}

async function deterministic(page, base) {
  const screenshot = process.env.PAGE_DRIVER_SCREENSHOT;
  if (screenshot) await page.setViewport({ width: 1300, height: 1000 });
  await page.goto(`${base}/index.html?${query}`);
  await page.waitForSelector("body[data-frame], body[data-failed]", { timeout: kLimitMs });
  if (await page.evaluate(() => document.body.dataset.failed)) throw new Error("the page's run failed");
  const found = await page.evaluate(() => ({
    frame: document.body.dataset.frame,
    renderMs: Number(document.body.dataset.renderMs),
    picture: document.getElementById("save-picture").href,
    sound: document.getElementById("save-sound").getAttribute("href"),
    textShown: !document.getElementById("text-screen").hidden,
    text: document.getElementById("closing-text").textContent,
    message: document.getElementById("message").textContent,
    missingGlyphs: document.body.dataset.missingGlyphs,
  }));
  saveDataUrl(found.picture, "picture.png");
  saveDataUrl(found.sound, "sound.wav");
  if (found.textShown) fs.writeFileSync(path.join(out, "closing.txt"), found.text);
  if (screenshot) await page.screenshot({ path: screenshot });
  return {
    frame: found.frame,
    renderMs: found.renderMs,
    textShown: found.textShown,
    missingGlyphs: found.missingGlyphs,
    message: found.message,
  };
}

async function addresses(page, base, list) {
  const addresses = fs.readFileSync(list, "utf8").split("\n").filter(Boolean);
  for (const [index, address] of addresses.entries()) {
    await page.goto("about:blank");
    await page.goto(`${base}/${address}`);
    await page.waitForSelector("body[data-frame], body[data-failed], body[data-ready]", { timeout: kLimitMs });
    const found = await page.evaluate(() => {
      const items = [...document.querySelectorAll("#faults li")];
      return {
        faults: items.map((item) => item.textContent),
        failed: document.body.dataset.failed === "true",
        frame: document.body.dataset.frame ?? "none",
        ready: document.body.dataset.ready ?? "no",
        message: document.getElementById("message").textContent,
        // What a hostile board could have put into the page.
        elementsInFaults: items.reduce((n, item) => n + item.children.length, 0),
        scripts: document.scripts.length,
        startShown: !document.getElementById("start").hidden,
        title: document.title,
      };
    });
    fs.writeFileSync(path.join(out, `board-${index}.faults`), found.faults.map((line) => `${line}\n`).join(""));
    delete found.faults;
    const lines = Object.entries(found).map(([name, value]) => `${name}=${String(value).replace(/\n/g, " ")}\n`);
    fs.writeFileSync(path.join(out, `board-${index}.txt`), lines.join(""));
  }
  return { boards: addresses.length };
}

async function live(page, base, variant) {
  const tap = variant === "ended-by-a-tap";
  await page.setViewport({ width: 1280, height: 1024, hasTouch: tap });
  if (variant === "without-worklets") {
    await page.evaluateOnNewDocument(() => {
      delete window.AudioWorkletNode;
    });
  } else if (variant === "with-a-slow-sound-font") {
    // The sound font three seconds late, as a slow line brings it.
    await page.setRequestInterception(true);
    page.on("request", (request) => {
      if (!request.url().endsWith(".sf2")) return request.continue();
      setTimeout(() => request.continue(), 3000);
    });
  } else if (variant === "without-sound-font") {
    await page.setRequestInterception(true);
    page.on("request", (request) => {
      if (!request.url().endsWith(".sf2")) return request.continue();
      refused.add(request.url());
      return request.respond({ status: 404, body: "" });
    });
  }
  await page.goto(`${base}/index.html`);
  await page.waitForSelector("#start");
  await page.click("#start");
  // Two seconds of the intro, then a key.
  await page.waitForFunction(() => Number(document.body.dataset.pictures || 0) >= 100, { timeout: kLimitMs });
  if (variant === "with-a-slow-sound-font")
    await page.waitForFunction(() => document.body.dataset.gmJoinedMs, { timeout: 15000 }).catch(() => {});
  await page.screenshot({ path: path.join(out, "live.png") });
  // The picture on the canvas, as "Save picture" offers it, and its frame.
  await page.waitForSelector("#save-picture[href]", { timeout: 10000 });
  const offered = await page.evaluate(() => {
    const link = document.getElementById("save-picture");
    return { href: link.href, frame: Number(link.dataset.frame) };
  });
  saveDataUrl(offered.href, "picture.png");
  const before = await page.evaluate(() => ({
    pictures: Number(document.body.dataset.pictures),
    firstPictureMs: Number(document.body.dataset.firstPictureMs),
    ticks: Number(document.body.dataset.ticks || 0),
    message: document.getElementById("message").textContent,
    gmJoinedMs: Number(document.body.dataset.gmJoinedMs || 0),
    // What a screen reader finds of the typed texts.
    textsHeading: document.querySelector("#texts h2")?.textContent ?? "",
  }));
  await page.keyboard.down("Shift");
  await page.keyboard.up("Shift");
  await new Promise((resolve) => setTimeout(resolve, 300));
  const endedByShift = await page.evaluate(() => document.body.dataset.ended === "true");
  if (tap) await page.touchscreen.tap(640, 480);
  else await page.keyboard.press("KeyQ");
  await page.waitForSelector("body[data-ended]", { timeout: 10000 });
  await page.waitForFunction(() => !document.getElementById("text-screen").hidden, { timeout: 10000 });
  const text = await page.evaluate(() => document.getElementById("closing-text").textContent);
  fs.writeFileSync(path.join(out, "closing.txt"), text);
  await page.screenshot({ path: path.join(out, "closing.png") });
  const missingGlyphs = await page.evaluate(() => document.body.dataset.missingGlyphs);
  const canvasHidden = await page.evaluate(() => document.getElementById("screen").hidden);
  // After the end, the picture to save is the closing screen; "Play again"
  // starts the intro anew.
  const savesClosing = await page
    .waitForFunction(() => document.getElementById("save-picture").dataset.frame === "closing", { timeout: 5000 })
    .then(() => true, () => false);
  let playedAgain = false;
  if (await page.$("#play-again:not([hidden])")) {
    await page.click("#play-again");
    playedAgain = await page
      .waitForFunction(
        () => document.getElementById("text-screen").hidden && Number(document.body.dataset.pictures || 0) >= 20,
        { timeout: 20000 },
      )
      .then(() => true, () => false);
  }
  return { ...before, savesClosing, playedAgain, pictureFrame: offered.frame, endedByShift, missingGlyphs, canvasHidden };
}

const server = await serveFolder(site);
const browser = await launchChromium(puppeteer);
const timer = setTimeout(() => {
  console.error("page_driver: out of time");
  process.exit(2);
}, kLimitMs + 30000);
let code = 0;
const errors = [];
const refused = new Set(); // what the driver itself answered with 404
let page = null;
try {
  fs.mkdirSync(out, { recursive: true });
  page = await browser.newPage();
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("response", (response) => {
    if (response.status() >= 400 && !refused.has(response.url()))
      errors.push(`${response.url()}: ${response.status()}`);
  });
  page.on("console", (message) => {
    if (message.type() === "error" && !message.text().startsWith("Failed to load resource")) errors.push(message.text());
  });
  const base = `http://127.0.0.1:${server.address().port}`;
  const result = query.startsWith("--live")
    ? await live(page, base, query.slice("--live-".length))
    : query === "--addresses"
      ? await addresses(page, base, process.argv[6])
      : await deterministic(page, base);
  result.errors = errors;
  fs.writeFileSync(path.join(out, "result.json"), JSON.stringify(result, null, 1));
} catch (error) {
  console.error(`page_driver: ${error.stack || error}`);
  for (const text of errors) console.error(`page_driver: the page said: ${text}`);
  if (page) console.error(`page_driver: its message line: ${await page.$eval("#message", (e) => e.textContent).catch(() => "?")}`);
  code = 1;
} finally {
  clearTimeout(timer);
  await browser.close();
  server.close();
}
process.exit(code);
