// The live run. With Web Audio the machine runs in the audio worklet;
// without it, here, paced by the page's clock and silent. Pictures wait for
// their sound: each is shown once the audio output plays the context time
// it was drawn at.
import { showClosingText } from "./closing_screen.js";
import { offerPicture } from "./downloads.js";
import { fetchBytes, fetchWithProgress } from "./fetch_bytes.js";
import { sendKeysTo } from "./keys.js";
import { LiveRun } from "./live_run.js";
import { loadMachine } from "./machine.js";
import { describeBoard } from "./board_texts.js";
import { playedBoardFile } from "./page_board.js";
import { draw, shownPicture, sizeScreen } from "./screen_canvas.js";

const kRate = 44100;
const kSoundFont = "gm-instruments.sf2";

let clickedAt = 0;
let pictures = 0;
let waiting = [];
let heardClock = null;
// A module of the page's own, for the PNG of the picture shown.
let encoder = null;

function received(pixels, palette, frame, at = null) {
  waiting.push({ pixels, palette, frame, at });
  if (waiting.length > 50) waiting.shift();
}

// While the intro plays, the link keeps offering a picture of the last
// quarter of a second.
let offeredAt = -1e9;
function offerNow() {
  const picture = shownPicture();
  if (!encoder || !picture || document.body.dataset.ended || performance.now() - offeredAt < 250) return;
  offeredAt = performance.now();
  offerPicture(encoder.encodePng(picture.pixels, picture.palette), picture.frame);
}

function present() {
  const heard = heardClock ? heardClock() : Infinity;
  // One picture a display frame, each one shown; a backlog is skipped.
  let due = 0;
  while (due < waiting.length && (waiting[due].at === null || waiting[due].at <= heard)) ++due;
  if (due > 3) waiting.splice(0, due - 1);
  const next = due > 0 ? waiting.shift() : null;
  if (next) {
    if (pictures++ === 0) {
      document.body.dataset.firstPictureMs = (performance.now() - clickedAt).toFixed(1);
      // Its texts for a screen reader, once the intro plays.
      if (!document.getElementById("texts").childElementCount) describeBoard(playedBoardFile()).catch(() => {});
    }
    document.body.dataset.pictures = String(pictures);
    draw(next.pixels, next.palette, next.frame);
    offerNow();
  }
  requestAnimationFrame(present);
}

let onEnd = () => {};
async function ended(text) {
  sendKeysTo(null);
  document.body.dataset.ended = "true";
  await showClosingText(text);
  onEnd();
}

// The audio context and its worklet are made before the click (a context
// stays silent until a click resumes it), so that the picture and the sound
// come soon after it; the sound font is fetched only when the sound starts.
let audio = null;
let workletCode = null;
function prepareAudio() {
  if (typeof AudioWorkletNode !== "function") return;
  try {
    const context = new AudioContext({ sampleRate: kRate, latencyHint: "interactive" });
    // Silent until the intro is ready, even where the browser lets a page
    // play without a click.
    context.suspend();
    // The worklet's code as one file the page fetched (it was preloaded):
    // the worklet would fetch each level of its imports in turn.
    workletCode ||= fetch("intro_worklet.js").then((response) => {
      if (!response.ok) throw new Error(`intro_worklet.js: ${response.status} ${response.statusText}`);
      return response.blob();
    });
    const worklet = workletCode.then((code) =>
      context.audioWorklet.addModule(URL.createObjectURL(new Blob([code], { type: "text/javascript" }))),
    );
    audio = { context, worklet };
    audio.worklet.catch(() => {});
  } catch (error) {
    audio = { error };
  }
}

async function startWithSound(wasm, block, say) {
  if (audio.error) throw audio.error;
  const { context } = audio;
  if (context.sampleRate !== kRate) throw new Error(`the audio runs at ${context.sampleRate} Hz, not ${kRate}`);
  await audio.worklet;
  const node = new AudioWorkletNode(context, "intro", { numberOfInputs: 0, outputChannelCount: [2] });
  node.connect(context.destination);
  node.onprocessorerror = () => say("The intro's sound stopped with an error.");
  let text = "";
  // The worklet starts the intro while the context is still suspended:
  // nothing it does then can interrupt the sound, which begins, with the
  // first picture, when the context resumes.
  const ready = new Promise((resolve) => {
    node.port.onmessage = ({ data }) => {
      if (data.type === "ready") resolve();
      else if (data.type === "picture") received(data.pixels, data.palette, data.frame, data.at);
      else if (data.type === "console") text += data.text;
      else if (data.type === "stopped") {
        ended(text);
        setTimeout(() => context.close().catch(() => {}), 1500);
      } else if (data.type === "gm-joined") {
        gmJoined = true;
        document.body.dataset.gmJoinedMs = (performance.now() - clickedAt).toFixed(1);
        say("");
        gmDone();
      } else if (data.type === "no-gm") {
        say(`The General MIDI synthesizer did not start (${data.text}): FM sound only.`);
        gmDone();
      }
      else if (data.type === "blocks") document.body.dataset.ticks = String(data.ticks);
      else if (data.type === "error") say(`The intro stopped: ${data.text}`);
    };
  });
  node.port.postMessage({ type: "start", wasm, block, midi: true });
  // The page's own module (which runs nothing) says whether a PC keyboard
  // has the key; the worklet's machine takes it.
  sendKeysTo((key) => {
    if (!encoder || !encoder.pressCode(key.code, key.shift)) return false;
    node.port.postMessage({ type: "key", ...key });
    return true;
  });
  const assets = fetchGeneralMidi(say);
  await ready;
  heardClock = () => context.getOutputTimestamp().contextTime ?? Infinity;
  // On a fast line they come a moment after the intro is ready: it waits
  // for them a little, within a second of the click, so that the
  // synthesizer joins before the sound starts instead of holding it later.
  const wait = Math.min(kGmWaitMs, clickedAt + kGmDeadlineMs - performance.now());
  if (!assets.ready && wait > 0)
    await Promise.race([assets.both.catch(() => {}), new Promise((resolve) => setTimeout(resolve, wait))]);
  if (assets.ready) await joinGeneralMidi(context, node, assets, say);
  await context.resume();
  if (!gmTried) joinGeneralMidi(context, node, assets, say);
}

// The General MIDI part: its sound font (with its progress on the page's
// line) and the synthesizer's code, which the page fetches only after the
// click. Making the synthesizer takes the audio thread for a while, so the
// sound is held meanwhile: before it starts, when both have come by then,
// or for a moment once they have.
function fetchGeneralMidi(say) {
  const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
  const font = fetchWithProgress(kSoundFont, (received, total) => {
    if (!document.body.dataset.ended && !gmJoined)
      say(`Loading the General MIDI sound: ${megabytes(received)}${total ? ` of ${megabytes(total)}` : ""} MB`);
  }).catch((error) => {
    throw new Error(`No General MIDI sound font (${error.message})`);
  });
  const code = fetch("intro_gm_worklet.js")
    .then((response) => {
      if (!response.ok) throw new Error(`intro_gm_worklet.js: ${response.status} ${response.statusText}`);
      return response.blob();
    })
    .catch((error) => {
      throw new Error(`The General MIDI synthesizer did not start (${error.message})`);
    });
  const both = Promise.all([font, code]);
  const assets = { ready: false, both };
  both.then(
    () => (assets.ready = true),
    () => {},
  );
  return assets;
}

let gmJoined = false;
let gmTried = false;
const kGmWaitMs = 300;
const kGmDeadlineMs = 1000;
async function joinGeneralMidi(context, node, assets, say) {
  gmTried = true;
  let soundFont;
  let code;
  try {
    [soundFont, code] = await assets.both;
  } catch (error) {
    say(`${error.message}: FM sound only.`);
    return;
  }
  if (document.body.dataset.ended) return;
  const playing = context.state === "running";
  if (playing) await context.suspend();
  try {
    await context.audioWorklet.addModule(URL.createObjectURL(new Blob([code], { type: "text/javascript" })));
    const joined = new Promise((resolve) => (gmDone = resolve));
    node.port.postMessage({ type: "gm", soundFont }, [soundFont]);
    await joined;
  } catch (error) {
    say(`The General MIDI synthesizer did not start (${error.message}): FM sound only.`);
  }
  if (playing && !document.body.dataset.ended) await context.resume();
}
let gmDone = () => {};

async function startSilent(wasm, block, reason, say) {
  say(`${reason}: the intro runs without sound.`);
  let text = "";
  const machine = await loadMachine(wasm, {
    picture: (pixels, palette) => received(pixels.slice(), palette.slice(), machine.framesShown()),
    console: (t) => (text += t),
    stopped: () => ended(text),
  });
  if (block) machine.installBlock(block);
  machine.hasMidi = false;
  const live = new LiveRun(machine);
  live.start();
  sendKeysTo((key) => machine.pressCode(key.code, key.shift));
  // The page's clock stands in for the sound card's.
  const begun = performance.now();
  let rendered = 0;
  const left = new Float32Array(256);
  const right = new Float32Array(256);
  const step = () => {
    const due = Math.min(((performance.now() - begun) / 1000) * kRate, rendered + kRate / 5);
    while (rendered + left.length <= due) {
      live.render(left, right);
      rendered += left.length;
    }
    if (!machine.stoppedFor) setTimeout(step, 4);
  };
  step();
}

// After the end, the picture to save is the closing screen as it shows.
function offerClosingScreen() {
  document.getElementById("text-canvas").toBlob((blob) => {
    if (!blob) return;
    const link = document.getElementById("save-picture");
    link.href = URL.createObjectURL(blob);
    link.download = "stormharbour-closing.png";
    link.dataset.frame = "closing";
  }, "image/png");
}

// With reduced motion asked for, the picture before the start is a still
// of the intro instead of black.
function showStill(block) {
  if (!matchMedia("(prefers-reduced-motion: reduce)").matches || !encoder) return;
  if (block) encoder.installBlock(block);
  encoder.configure({ frames: 1500, midi: false });
  encoder.run();
  const png = encoder.picturePng();
  createImageBitmap(new Blob([png], { type: "image/png" })).then((picture) => {
    if (!pictures) document.getElementById("screen").getContext("2d").drawImage(picture, 0, 0);
  });
  document.getElementById("start").textContent = "Play the intro with sound (sand falls and pages are typed)";
}

// `board` gives the board's block (null for the built-in board); a board
// that cannot be played leaves the start button hidden.
export function runLive(board, say) {
  // Compiled before the click, so that the picture comes soon after it.
  const wasm = fetchBytes("intro.wasm").then((bytes) => WebAssembly.compile(bytes));
  const ready = wasm.then(async (module) => {
    encoder = await loadMachine(module);
    sizeScreen(encoder.screen.width, encoder.screen.height);
    showStill(await board.catch(() => null));
  });
  prepareAudio();
  requestAnimationFrame(present);
  const startButton = document.getElementById("start");
  const playAgain = document.getElementById("play-again");

  const start = async () => {
    startButton.hidden = true;
    playAgain.hidden = true;
    const module = await wasm;
    await ready.catch(() => {});
    const block = await board.catch(() => undefined);
    if (block === undefined) return;
    if (!audio) return startSilent(module, block, "This browser has no Web Audio worklets", say);
    try {
      await startWithSound(module, block, say);
    } catch (error) {
      return startSilent(module, block, `No sound (${error.message})`, say);
    }
  };
  onEnd = () => {
    offerClosingScreen();
    playAgain.hidden = false;
  };
  playAgain.addEventListener("click", () => {
    // A new context in the visitor's click, which lets it sound.
    if (audio && audio.context) audio.context.close().catch(() => {});
    audio = null;
    prepareAudio();
    waiting = [];
    pictures = 0;
    heardClock = null;
    delete document.body.dataset.ended;
    delete document.body.dataset.gmJoinedMs;
    gmJoined = false;
    gmTried = false;
    document.getElementById("text-screen").hidden = true;
    document.getElementById("screen").hidden = false;
    clickedAt = performance.now();
    start();
  });
  // The page's early script kept a click made before this module came.
  window.startIntro = true;
  document.body.dataset.ready = "live";
  if (window.startAsked) {
    clickedAt = window.startAskedAt ?? performance.now();
    start();
  } else {
    startButton.addEventListener("click", () => {
      clickedAt = performance.now();
      start();
    }, { once: true });
  }
}
