// Drives the board kit (kit.html) in the machine's headless Chromium as a
// visitor would, and writes what it showed and made into a folder. The
// site is served from 127.0.0.1 by a server of this script, stopped with
// the browser at the end.
//
//   node kit_driver.mjs SITE_DIR NPM_DIR OUT_DIR edit QUERY EDITS.json
//     opens kit.html?QUERY, turns the sound on (with sound: true), makes
//     the edits ({ edits: [...], atLeastFrame: N, sound }), waits for the
//     preview's run of the result to show frame N or later (with
//     ?frames=N, that frame), and writes: board.txt (the editor's text), form.json
//     (the form's values), preview.rgba (the canvas, 640 x 480 RGBA) with
//     preview.json (its frame), every download made (download-ID files,
//     the site's .zip after "Make the web site"), share-link.txt and
//     embed.txt.
//   node kit_driver.mjs SITE_DIR NPM_DIR OUT_DIR boards LIST.json
//     opens each board of the list ([{ file, text? }]) through "Open a
//     board file", then (with text) puts its text into the editor as a
//     paste does; writes the faults shown for each (see writeFaults).
//   node kit_driver.mjs SITE_DIR NPM_DIR OUT_DIR links LIST.txt
//     opens each kit address of the list and writes link-N.json: what ran,
//     the faults, and what markup the page holds.
//   node kit_driver.mjs SITE_DIR NPM_DIR OUT_DIR storage
//     edits, reloads, starts again and reloads (see storageScenario).
//
// An edit is { in: ID, select: TEXT, type: TEXT } (TEXT selected in the
// element's value, then typed over), { in: ID, type } (the whole value
// typed over), { type } (typed where the focus is), { in: ID, choose:
// VALUE } (a select), { click: ID } or { open: FILE } (opened as a board
// file). With KIT_DRIVER_SCREENSHOT=F.png the edit scenario also saves the
// page as the browser showed it then (docs/kit.png).
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";

import { serveFolder } from "../../../tools/web/static_server.mjs";
import { launchChromium } from "./headless_chromium.mjs";

const [siteArgument, npmDir, out, scenario, ...rest] = process.argv.slice(2);
const site = path.resolve(siteArgument);
const puppeteer = createRequire(path.join(path.resolve(npmDir), "noop.js"))("puppeteer-core");
const kLimitMs = Number(process.env.KIT_DRIVER_LIMIT_MS || 120000);
const write = (name, data) => fs.writeFileSync(path.join(out, name), data);

async function openKit(page, address) {
  await page.goto(address);
  await page.waitForSelector("body[data-ready], body[data-failed]", { timeout: kLimitMs });
}

async function edit(page, step) {
  if (step.open) return (await page.$("#open-file")).uploadFile(step.open);
  if (step.click) return page.click(`#${step.click}`);
  if (step.choose) return page.select(`#${step.in}`, step.choose);
  if (!step.in) return page.keyboard.type(step.type, { delay: 20 });
  await page.evaluate(({ id, select }) => {
    const element = document.getElementById(id);
    element.focus();
    const at = select === undefined ? 0 : element.value.indexOf(select);
    if (at < 0) throw new Error(`'${select}' is not in #${id}`);
    element.setSelectionRange(at, select === undefined ? element.value.length : at + select.length);
  }, { id: step.in, select: step.select });
  await page.keyboard.type(step.type, { delay: 20 });
}

// The preview's run of the board as the editor now holds it: read, and
// its first picture (or, with `frame`, that frame) shown.
async function previewSettled(page, frame, atLeast = 1) {
  await page.waitForFunction(
    (frame, atLeast) => {
      const body = document.body.dataset;
      const preview = document.getElementById("preview").dataset;
      if (body.settled === "false" || body.faults !== "0" || !preview.runs || preview.shownRun !== preview.runs) return false;
      return frame ? Number(preview.frame) === frame : Number(preview.frame) >= atLeast;
    },
    { timeout: kLimitMs, polling: 20 },
    frame,
    atLeast,
  );
}

const kDownloads = ["download-com", "download-board", "download-normal", "download-ans", "download-txt", "download-still", "download-site"];

async function saveDownloads(page) {
  const files = await page.evaluate(async (ids) => {
    const found = {};
    for (const id of ids) {
      const href = document.getElementById(id).getAttribute("href");
      if (!href) continue;
      const bytes = new Uint8Array(await (await fetch(href)).arrayBuffer());
      let binary = "";
      for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      found[id] = { scheme: href.slice(0, href.indexOf(":")), name: document.getElementById(id).download, base64: btoa(binary) };
    }
    return found;
  }, kDownloads);
  const made = {};
  for (const [id, file] of Object.entries(files)) {
    write(id, Buffer.from(file.base64, "base64"));
    made[id] = { scheme: file.scheme, name: file.name };
  }
  return made;
}

async function editScenario(page, base, query, editsFile) {
  const { edits, atLeastFrame, sound } = JSON.parse(fs.readFileSync(editsFile, "utf8"));
  await openKit(page, `${base}/kit.html?${query}`);
  const frames = Number(new URLSearchParams(query).get("frames") ?? 0);
  await previewSettled(page, frames);
  if (sound) {
    // The run with sound, in the audio worklet, before the edits.
    const runs = Number(await page.$eval("#preview", (preview) => preview.dataset.runs));
    await page.click("#preview-sound");
    await page.waitForFunction(
      (runs) => Number(document.getElementById("preview").dataset.runs) > runs && document.getElementById("preview-sound").textContent === "Sound off",
      { timeout: kLimitMs },
      runs,
    );
    await previewSettled(page, 0);
  }
  for (const step of edits) await edit(page, step);
  await previewSettled(page, frames, atLeastFrame ?? 1);
  const shown = await page.evaluate(() => {
    const canvas = document.getElementById("preview");
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = "";
    for (let i = 0; i < pixels.length; i += 0x8000) binary += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
    const form = {};
    for (const input of document.querySelectorAll("#board-form input, #board-form select"))
      form[input.id] = input.type === "checkbox" ? input.checked : input.value;
    return {
      preview: { ...canvas.dataset },
      rgba: btoa(binary),
      text: document.getElementById("board-text").value,
      form,
      link: document.getElementById("share-link").value,
      embed: document.getElementById("embed-code").value,
    };
  });
  if (process.env.KIT_DRIVER_SCREENSHOT) {
    await page.evaluate(() => document.activeElement?.blur());
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: process.env.KIT_DRIVER_SCREENSHOT });
  }
  write("preview.rgba", Buffer.from(shown.rgba, "base64"));
  write("preview.json", JSON.stringify(shown.preview, null, 1));
  write("board.txt", shown.text);
  write("form.json", JSON.stringify(shown.form, null, 1));
  write("share-link.txt", shown.link);
  write("embed.txt", shown.embed);
  if (!frames) {
    await page.click("#make-still");
    await page.waitForSelector("#download-still[href]", { timeout: kLimitMs });
  }
  await page.click("#make-site");
  await page.waitForSelector("#download-site[href]", { timeout: kLimitMs });
  const soundOn = (await page.$eval("#preview-sound", (button) => button.textContent)) === "Sound off";
  return { downloads: await saveDownloads(page), preview: shown.preview, soundOn };
}

async function faultsShown(page, reads) {
  await page.waitForFunction((reads) => Number(document.body.dataset.reads) > reads, { timeout: kLimitMs }, reads);
  return page.evaluate(() => ({
    reads: Number(document.body.dataset.reads),
    faults: [...document.querySelectorAll("#board-faults li")].map((item) => ({
      text: item.textContent,
      line: Number(item.dataset.line),
      column: Number(item.dataset.column),
      elements: item.querySelectorAll("*").length,
    })),
  }));
}

// Where a click on the first fault put the caret, as the reader counts
// (line, and column in characters), and whether the editor has the focus.
async function caretAfterClick(page) {
  const first = await page.$("#board-faults li button");
  if (!first) return "";
  await first.click();
  const { text, at, focused } = await page.evaluate(() => {
    const editor = document.getElementById("board-text");
    return { text: editor.value, at: editor.selectionStart, focused: document.activeElement === editor };
  });
  const before = text.slice(0, at);
  const column = [...before.slice(before.lastIndexOf("\n") + 1)].length + 1;
  return `${before.split("\n").length} ${column} ${focused ? "focused" : "not focused"}\n`;
}

// board-N-RUN.faults (the faults' texts, one a line), board-N-RUN.places
// (each one's "LINE COLUMN ELEMENTS": its place and the elements its item
// holds) and board-N-RUN.caret, RUN being opened (as a file) or pasted.
function writeFaults(index, run, faults, caret) {
  write(`board-${index}-${run}.faults`, faults.map((fault) => `${fault.text}\n`).join(""));
  write(`board-${index}-${run}.places`, faults.map((fault) => `${fault.line} ${fault.column} ${fault.elements}\n`).join(""));
  write(`board-${index}-${run}.caret`, caret);
}

async function boardsScenario(page, base, listFile) {
  const boards = JSON.parse(fs.readFileSync(listFile, "utf8"));
  await openKit(page, `${base}/kit.html`);
  await previewSettled(page, 0);
  const input = await page.$("#open-file");
  for (const [index, board] of boards.entries()) {
    let reads = Number(await page.evaluate(() => document.body.dataset.reads));
    await input.uploadFile(board.file);
    const opened = await faultsShown(page, reads);
    writeFaults(index, "opened", opened.faults, await caretAfterClick(page));
    if (board.text === undefined) continue;
    reads = opened.reads;
    await page.evaluate((text) => {
      const editor = document.getElementById("board-text");
      editor.value = text;
      editor.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste" }));
    }, board.text);
    const pasted = await faultsShown(page, reads);
    writeFaults(index, "pasted", pasted.faults, await caretAfterClick(page));
  }
  return { boards: boards.length };
}

async function linksScenario(page, base, listFile) {
  const addresses = fs.readFileSync(listFile, "utf8").split("\n").filter(Boolean);
  for (const [index, address] of addresses.entries()) {
    await page.goto("about:blank");
    await openKit(page, `${base}/${address}`);
    // Time for a run to begin, had one been started.
    await new Promise((resolve) => setTimeout(resolve, 500));
    const found = await page.evaluate(() => ({
      runs: document.getElementById("preview").dataset.runs ?? "none",
      frame: document.getElementById("preview").dataset.frame ?? "none",
      faults: [...document.querySelectorAll("#board-faults li")].map((item) => item.textContent),
      // Elements in the faults' items beyond each one's button.
      markupInFaults: [...document.querySelectorAll("#board-faults li")].reduce((n, item) => n + item.querySelectorAll("*").length - 1, 0),
      images: document.images.length,
      scripts: document.scripts.length,
      iframes: document.querySelectorAll("iframe").length,
      title: document.title,
      message: document.getElementById("kit-message").textContent,
      editor: document.getElementById("board-text").value,
      downloads: [...document.querySelectorAll("a[id^=download-][href]")].map((link) => link.id),
    }));
    write(`link-${index}.json`, JSON.stringify(found, null, 1));
  }
  return { links: addresses.length };
}

// storage-STEP.txt: the editor's text at each step, and storage.json: the
// storage note and the message after the reload.
async function storageScenario(page, base) {
  page.on("dialog", (dialog) => dialog.accept());
  const editor = () => page.$eval("#board-text", (element) => element.value);
  await openKit(page, `${base}/kit.html`);
  const note = await page.$eval("#storage-note", (element) => element.textContent);
  write("storage-first.txt", await editor());
  await edit(page, { in: "board-text", select: "STORMHARBOUR", type: "SAVED BOARD" });
  await previewSettled(page, 0);
  await openKit(page, `${base}/kit.html`);
  write("storage-reloaded.txt", await editor());
  const message = await page.$eval("#kit-message", (element) => element.textContent);
  await page.click("#start-again");
  await previewSettled(page, 0);
  write("storage-started-again.txt", await editor());
  await openKit(page, `${base}/kit.html`);
  write("storage-reloaded-again.txt", await editor());
  write("storage.json", JSON.stringify({ note, message }, null, 1));
  return {};
}

const server = await serveFolder(site);
const browser = await launchChromium(puppeteer);
const timer = setTimeout(() => {
  console.error("kit_driver: out of time");
  process.exit(2);
}, kLimitMs + 30000);
let code = 0;
const errors = [];
let page = null;
try {
  fs.mkdirSync(out, { recursive: true });
  page = await browser.newPage();
  await page.setViewport({ width: 1300, height: Number(process.env.KIT_DRIVER_HEIGHT || 1000) });
  // The kit's own downloads start none on this machine's disk.
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "deny" });
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("response", (response) => {
    if (response.status() >= 400) errors.push(`${response.url()}: ${response.status()}`);
  });
  page.on("console", (message) => {
    if (message.type() === "error" && !message.text().startsWith("Failed to load resource")) errors.push(message.text());
  });
  const base = `http://127.0.0.1:${server.address().port}`;
  const scenarios = {
    edit: () => editScenario(page, base, rest[0], rest[1]),
    boards: () => boardsScenario(page, base, rest[0]),
    links: () => linksScenario(page, base, rest[0]),
    storage: () => storageScenario(page, base),
  };
  if (!scenarios[scenario]) throw new Error(`no scenario '${scenario}'`);
  const result = await scenarios[scenario]();
  result.errors = errors;
  write("result.json", JSON.stringify(result, null, 1));
} catch (error) {
  console.error(`kit_driver: ${error.stack || error}`);
  for (const text of errors) console.error(`kit_driver: the page said: ${text}`);
  if (page) console.error(`kit_driver: its message: ${await page.$eval("#kit-message", (e) => e.textContent).catch(() => "?")}`);
  code = 1;
} finally {
  clearTimeout(timer);
  await browser.close();
  server.close();
}
process.exit(code);
