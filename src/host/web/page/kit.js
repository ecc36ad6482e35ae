// The board kit: a board file in an editor, read by board.wasm (the
// native reader, with its faults) as the visitor types; the form over it;
// a live preview of the intro with it; the files the native commands make,
// made here; a link and an embed that carry it. It starts from the board a
// link brings, or the one this browser kept, or the built-in board.
// kit.html?frames=N shows frame N on the virtual clock in place of the
// live preview, as the intro page's ?frames=N does.
import { boardInFragment, kLargestBoard } from "./board_link.js";
import { loadBoardTools } from "./board_tools.js";
import { fetchBytes } from "./fetch_bytes.js";
import { kitBoardTools } from "./kit_board.js";
import { fileNames, offer, offerBoardFiles, siteZip, withdraw, withdrawBoardFiles } from "./kit_downloads.js";
import { applyEdit, showFaults } from "./kit_editor.js";
import { groupFields, quotedSpan } from "./kit_fields.js";
import { BoardForm } from "./kit_form.js";
import { stillOf } from "./kit_frames.js";
import { Preview } from "./kit_preview.js";
import { copyText, embedCode, shareLink } from "./kit_share.js";
import { forgetBoard, keepBoard, keptBoard } from "./kit_storage.js";

const $ = (id) => document.getElementById(id);
// A change is read once the typing pauses this long; the preview's first
// picture follows within a few ticks.
const kSettleMs = 120;
const kDefaultName = "my.board";

const params = new URLSearchParams(location.search);
const framesMode = params.has("frames");
const frames = Number(params.get("frames"));

const say = (text) => ($("kit-message").textContent = text);
// What went wrong where nothing else says it (a file of the site missing).
addEventListener("unhandledrejection", (event) => say(`The kit stopped: ${event.reason?.message ?? event.reason}`));
addEventListener("error", (event) => say(`The kit stopped: ${event.message}`));
document.body.dataset.settleMs = String(kSettleMs);

const editor = $("board-text");
const state = {
  name: kDefaultName, // the file's name, as the faults and downloads give it
  keep: true, // whether edits go to the browser's storage
  edited: false, // whether the visitor has changed or opened a board
  good: false,
  boardName: "",
  timer: 0,
  changedAt: 0,
  link: 0, // the latest share link's number
};

const module = fetchBytes("intro.wasm").then((bytes) => WebAssembly.compile(bytes));
const builtProgram = fetchBytes("STORMHBR.COM").then(
  (bytes) => new Uint8Array(bytes),
  () => null,
);
const tools = kitBoardTools(await loadBoardTools(await fetchBytes("board.wasm")));
const preview = new Preview($("preview"), module, say);
const form = new BoardForm(formEdit, tools.themes());
const program = await builtProgram;
if (!program) $("download-com").title = "This site has no STORMHBR.COM to make the DOS program from.";

// The faults of a reading; the page's data-reads counts the readings.
function showRead(faults) {
  showFaults(faults);
  document.body.dataset.reads = String(Number(document.body.dataset.reads ?? 0) + 1);
  document.body.dataset.faults = String(faults.length);
}

// The last reading (board.wasm's) shown: faults, form, preview, files.
function shown(faults) {
  showRead(faults);
  const board = groupFields(tools.fields());
  const good = faults.length === 0;
  state.good = good;
  state.boardName = board.name?.quote ? quotedSpan(editor.value, board.name.quote).value : "";
  if (good) {
    const block = tools.block();
    const run = framesMode ? showFrame(block) : preview.restart(block, state.changedAt);
    run.catch((error) => say(`The preview stopped: ${error.message}`));
    offerBoardFiles(tools, program, fileNames(state.name, state.boardName));
    offerLinks(editor.value);
  } else {
    // No link to a board that cannot play, nor to the one before it.
    withdrawBoardFiles();
    state.link += 1;
    $("copy-link").disabled = true;
    $("share-link").value = "";
    $("embed-code").value = "";
  }
  for (const id of ["download-site", "download-still"]) {
    withdraw(id);
    $(id).hidden = true;
  }
  offer("download-board", new TextEncoder().encode(editor.value), "text/plain", `${fileNames(state.name, "").stem}.board`);
  form.update(editor.value, board);
}

function readEditor() {
  clearTimeout(state.timer);
  document.body.dataset.settled = "true";
  shown(tools.read(editor.value, state.name));
  if (state.keep && state.edited && !keepBoard(state.name, editor.value)) {
    $("storage-note").textContent = "This browser keeps nothing for this page: save your board file to keep it.";
  }
}

// The visitor changed the board: read once the typing pauses.
function changed() {
  state.changedAt = performance.now();
  state.edited = true;
  if (!state.keep) {
    // A link's board becomes the visitor's own once edited; the address no
    // longer brings it back over the edits.
    state.keep = true;
    history.replaceState(null, "", location.pathname + location.search);
  }
  clearTimeout(state.timer);
  state.timer = setTimeout(readEditor, kSettleMs);
  document.body.dataset.settled = "false";
}

// A form's edit: into the file at once, and read at once, so that the
// form's next edit finds the fields where they now are.
function formEdit(edit, focus, selectAll = false) {
  applyEdit(edit);
  changed();
  readEditor();
  const target = $(focus);
  if (target && document.activeElement !== target) {
    target.focus();
    if (selectAll && target.select) target.select();
  }
}

// A board file's bytes, from a file or a link: read as bytes (so that a
// file that is not UTF-8, or has stray CRs, gets the native faults) and
// shown in the editor; those faults stand until the next edit.
function openBytes(bytes, name) {
  state.name = name;
  const faults = tools.read(bytes, name);
  editor.value = new TextDecoder().decode(bytes);
  state.changedAt = performance.now();
  shown(faults);
}

async function showFrame(block) {
  const run = (preview.runs += 1);
  preview.canvas.dataset.runs = String(run);
  const still = await stillOf(module, block, frames);
  if (run !== preview.runs) return;
  await preview.showStill(still.png, still.frame);
  offer("download-still", still.png, "image/png", `${fileNames(state.name, "").stem}-frame-${still.frame}.png`);
  $("download-still").hidden = false;
  preview.canvas.dataset.changeMs = (performance.now() - state.changedAt).toFixed(1);
}

async function offerLinks(text) {
  const number = ++state.link;
  const url = await shareLink(text);
  if (number !== state.link) return;
  $("copy-link").disabled = !url;
  $("share-link").value = url ?? "";
  const title = `${state.boardName || "StormHarbour"} BBS intro`;
  $("embed-code").value = url ? embedCode(url, title) : "";
  if (!url) say("This board is too large for a link: share its file or its site.");
}

async function makeStill() {
  if (!state.good) return;
  const frame = Math.max(1, preview.frame);
  say(`Making the still of frame ${frame}…`);
  const text = editor.value;
  await new Promise((resolve) => setTimeout(resolve, 0));
  if (tools.read(text, state.name).length > 0) return;
  const still = await stillOf(module, tools.block(), frame);
  offer("download-still", still.png, "image/png", `${fileNames(state.name, "").stem}-frame-${still.frame}.png`);
  $("download-still").hidden = false;
  say(`The still of frame ${still.frame} is ready.`);
  $("download-still").click();
}

async function makeSite() {
  if (!state.good) return;
  const text = editor.value;
  const names = fileNames(state.name, state.boardName);
  say("Making the site…");
  try {
    const zip = await siteZip(tools, program, names, () => tools.read(text, state.name).length === 0);
    offer("download-site", zip, "application/zip", `${names.stem}-site.zip`);
    $("download-site").hidden = false;
    say(`The site is ready: ${Math.round(zip.length / 1024).toLocaleString("en")} KB. Unpack it onto any static web server.`);
    $("download-site").click();
  } catch (error) {
    say(`The site could not be made: ${error.message}`);
  }
}

async function openFile(file) {
  if (file.size > kLargestBoard) {
    // Read by its size alone; the editor keeps its board.
    showRead(tools.read({ size: file.size }, file.name));
    state.good = false;
    withdrawBoardFiles();
    say(`${file.name} was not opened; the editor keeps the board it had.`);
    return;
  }
  state.keep = true;
  state.edited = true;
  openBytes(new Uint8Array(await file.arrayBuffer()), file.name);
  keepBoard(state.name, editor.value);
  say(`Opened ${file.name}.`);
}

function startAgain() {
  if (!confirm("Start again from the built-in board? The board in the editor is lost unless you saved its file.")) return;
  forgetBoard();
  state.keep = true;
  state.edited = false;
  state.name = kDefaultName;
  history.replaceState(null, "", location.pathname + location.search);
  editor.value = tools.builtinBoard();
  state.changedAt = performance.now();
  readEditor();
  say("The built-in board again.");
}

editor.addEventListener("input", changed);
$("board-form").addEventListener("submit", (event) => event.preventDefault());
$("open-file").addEventListener("change", async (event) => {
  const [file] = event.target.files;
  event.target.value = "";
  if (file) await openFile(file);
});
$("start-again").addEventListener("click", startAgain);
$("make-still").addEventListener("click", makeStill);
$("make-site").addEventListener("click", makeSite);
$("copy-link").addEventListener("click", async () => {
  const copied = await copyText($("share-link").value, $("share-link"));
  say(copied ? "The link is on the clipboard." : "Copy the link from its field.");
});
$("preview-sound").addEventListener("click", async () => {
  const button = $("preview-sound");
  button.disabled = true;
  if (preview.soundOn) await preview.stopSound();
  else await preview.startSound();
  button.textContent = preview.soundOn ? "Sound off" : "Sound on";
  button.disabled = false;
});
$("preview").addEventListener("dblclick", () => $("preview").requestFullscreen?.().catch(() => {}));

if (framesMode && !(Number.isInteger(frames) && frames >= 1)) {
  say("frames must be a whole number from 1 on");
  document.body.dataset.failed = "true";
} else {
  $("preview-sound").hidden = framesMode;
  $("make-still").hidden = framesMode;
  await start();
}

async function start() {
  let fromLink = null;
  try {
    fromLink = await boardInFragment(location.hash);
  } catch (error) {
    // Nothing runs: the link's fault is the only thing shown.
    state.keep = false;
    state.good = false;
    showRead([{ line: 0, column: 0, text: `the link's board: ${error.message}` }]);
    withdrawBoardFiles();
    say("The board in this link cannot be read. Start again, or open a board file.");
    document.body.dataset.ready = "true";
    return;
  }
  if (fromLink) {
    state.keep = false;
    openBytes(fromLink, "the link's board");
    say("The board from the link. Edit it, and it becomes the board this browser keeps for you.");
  } else {
    const kept = keptBoard();
    state.name = kept?.name || kDefaultName;
    editor.value = kept ? kept.text : tools.builtinBoard();
    state.changedAt = performance.now();
    readEditor();
    if (kept) say("Your board from your last visit.");
  }
  document.body.dataset.ready = "true";
}
