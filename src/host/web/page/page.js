// The page: the intro on a canvas with its sound, started by the first
// click or tap; or, with ?frames=N, the still (and &sound the sound) of
// frames 1 to N on a virtual clock, as the native headless renderer makes them.
import { pngUrl, wavUrl } from "./files.js";
import { makeGmSynth } from "./gm_synth.js";
import { pcKey } from "./key_map.js";
import { LiveRun } from "./live_run.js";
import { loadMachine } from "./machine.js";
import { fitTextLayer, loadConsoleFont, showText } from "./text_screen.js";

const kRate = 44100;
const kSoundFont = "TimGM6mb.sf2";

const $ = (id) => document.getElementById(id);
const stage = $("stage");
const screen = $("screen");
const textScreen = $("text-screen");
const startButton = $("start");
const savePicture = $("save-picture");
const params = new URLSearchParams(location.search);

function say(text) {
  $("message").textContent = text;
}

// The largest whole factor that fits the stage (below 1 only when nothing fits).
function scaleFor(width, height) {
  const room = stage.getBoundingClientRect();
  const fit = Math.min(room.width / width, room.height / height);
  return fit >= 1 ? Math.floor(fit) : fit;
}

function layout() {
  const s = scaleFor(640, 480);
  screen.style.width = `${640 * s}px`;
  screen.style.height = `${480 * s}px`;
  const t = scaleFor(640, 400);
  const textCanvas = $("text-canvas");
  textCanvas.style.width = `${640 * t}px`;
  textCanvas.style.height = `${400 * t}px`;
  if (!textScreen.hidden) fitTextLayer($("closing-text"), t);
}
addEventListener("resize", layout);
document.addEventListener("fullscreenchange", layout);

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
}
$("fullscreen").addEventListener("click", toggleFullScreen);
stage.addEventListener("dblclick", toggleFullScreen);

// The picture: pixel values through the card's 16 colours.
const screenContext = screen.getContext("2d");
const image = screenContext.createImageData(640, 480);
const rgba = new Uint32Array(image.data.buffer);
let shown = null;
function draw(pixels, palette, frame) {
  const colours = new Uint32Array(16);
  for (let i = 0; i < 16; ++i)
    colours[i] = (255 << 24) | (palette[3 * i + 2] << 16) | (palette[3 * i + 1] << 8) | palette[3 * i];
  for (let i = 0; i < pixels.length; ++i) rgba[i] = colours[pixels[i]];
  screenContext.putImageData(image, 0, 0);
  shown = { pixels, palette, frame };
  document.body.dataset.shownFrame = String(frame);
}

async function offerPicture() {
  const picture = shown;
  if (!picture) return;
  const url = await pngUrl(picture.pixels, picture.palette);
  savePicture.href = url;
  savePicture.dataset.frame = String(picture.frame);
}
// While the intro plays, the link keeps offering a picture of the last
// quarter of a second.
let offeredAt = -1e9;
function offerNow() {
  if (performance.now() - offeredAt < 250) return;
  offeredAt = performance.now();
  offerPicture();
}

let fontPromise = null;
async function showClosingText(text) {
  fontPromise ||= loadConsoleFont("console-font.psf.gz");
  const font = await fontPromise;
  document.body.dataset.missingGlyphs = String(showText($("text-canvas"), $("closing-text"), text, font));
  screen.hidden = true;
  textScreen.hidden = false;
  layout();
}

async function fetchBytes(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
  return response.arrayBuffer();
}

// ?frames=N[&key][&sound][&midi=none]
async function runFrames(frames) {
  startButton.hidden = true;
  const key = params.has("key");
  const sound = params.has("sound");
  const midi = params.get("midi") !== "none";
  let text = "";
  const hooks = { console: (t) => (text += t) };
  let synth = null;
  if (sound && midi) {
    try {
      synth = await makeGmSynth(kRate, await fetchBytes(kSoundFont));
      hooks.midiMessage = (bytes) => synth.message(bytes);
      hooks.midiRender = (left, right) => synth.render(left, right);
    } catch (error) {
      say(`No General MIDI sound font (${error.message}): the sound has the FM part alone.`);
    }
  }
  const machine = await loadMachine(await fetchBytes("intro.wasm"), hooks);
  if (synth) synth.setUp(machine.synthSettings());
  machine.configure({ frames, key, sound, midi: Boolean(hooks.midiRender) });
  const started = performance.now();
  machine.run();
  const renderMs = performance.now() - started;
  const picture = machine.picture();
  if (picture) {
    draw(picture.pixels, picture.palette, frames);
    await offerPicture();
  }
  if (sound) {
    const link = $("save-sound");
    link.href = await wavUrl(machine.sound(), kRate);
    link.hidden = false;
  }
  if (machine.stoppedFor === "ended") await showClosingText(text);
  document.body.dataset.renderMs = renderMs.toFixed(1);
  document.body.dataset.frame = String(machine.framesShown());
}

// The live run. With Web Audio the machine runs in the audio worklet;
// without it, here, paced by the page's clock and silent.
let sendKey = null;
let clickedAt = 0;
let pictures = 0;
// Pictures wait for their sound: each is shown once the audio output plays
// the context time it was drawn at (`at`; null: at once).
let waiting = [];
let heardClock = null;
function received(pixels, palette, frame, at = null) {
  waiting.push({ pixels, palette, frame, at });
  if (waiting.length > 50) waiting.shift();
}
function present() {
  const heard = heardClock ? heardClock() : Infinity;
  // One picture a display frame, each one shown; a backlog is skipped.
  let due = 0;
  while (due < waiting.length && (waiting[due].at === null || waiting[due].at <= heard)) ++due;
  if (due > 3) waiting.splice(0, due - 1);
  const next = due > 0 ? waiting.shift() : null;
  if (next) {
    if (pictures++ === 0) document.body.dataset.firstPictureMs = (performance.now() - clickedAt).toFixed(1);
    document.body.dataset.pictures = String(pictures);
    draw(next.pixels, next.palette, next.frame);
    offerNow();
  }
  requestAnimationFrame(present);
}

function ended(text) {
  sendKey = null;
  document.body.dataset.ended = "true";
  return showClosingText(text);
}

// The audio context and its worklet are made before the click (a context
// stays silent until a click resumes it), so that the picture and the sound
// come soon after it; the sound font is fetched only when the sound starts.
let audio = null;
function prepareAudio() {
  if (typeof AudioWorkletNode !== "function") return;
  try {
    const context = new AudioContext({ sampleRate: kRate, latencyHint: "interactive" });
    // Silent until the intro is ready, even where the browser lets a page
    // play without a click.
    context.suspend();
    audio = { context, worklet: context.audioWorklet.addModule("worklet.js") };
    audio.worklet.catch(() => {});
  } catch (error) {
    audio = { error };
  }
}

async function startWithSound(wasm) {
  if (audio.error) throw audio.error;
  const { context } = audio;
  if (context.sampleRate !== kRate) throw new Error(`the audio runs at ${context.sampleRate} Hz, not ${kRate}`);
  const [soundFont] = await Promise.all([
    fetchBytes(kSoundFont).catch((error) => {
      say(`No General MIDI sound font (${error.message}): FM sound only.`);
      return null;
    }),
    audio.worklet,
  ]);
  const node = new AudioWorkletNode(context, "intro", { numberOfInputs: 0, outputChannelCount: [2] });
  node.connect(context.destination);
  node.onprocessorerror = () => say("The intro's sound stopped with an error.");
  let text = "";
  // The worklet reads the sound font and starts the intro while the context
  // is still suspended: nothing it does then can interrupt the sound, which
  // begins, with the first picture, when the context resumes.
  const ready = new Promise((resolve) => {
    node.port.onmessage = ({ data }) => {
      if (data.type === "ready") resolve();
      else if (data.type === "picture") received(data.pixels, data.palette, data.frame, data.at);
      else if (data.type === "console") text += data.text;
      else if (data.type === "stopped") {
        ended(text);
        setTimeout(() => context.close(), 1500);
      } else if (data.type === "no-gm") say(`The General MIDI synthesizer did not start (${data.text}): FM sound only.`);
      else if (data.type === "blocks") document.body.dataset.ticks = String(data.ticks);
      else if (data.type === "error") say(`The intro stopped: ${data.text}`);
    };
  });
  node.port.postMessage({ type: "start", wasm, soundFont }, soundFont ? [soundFont] : []);
  sendKey = (key) => node.port.postMessage({ type: "key", ...key });
  await ready;
  heardClock = () => context.getOutputTimestamp().contextTime ?? Infinity;
  await context.resume();
}

async function startSilent(wasm, reason) {
  say(`${reason}: the intro runs without sound.`);
  let text = "";
  const machine = await loadMachine(wasm, {
    picture: (pixels, palette) => received(pixels.slice(), palette.slice(), machine.framesShown()),
    console: (t) => (text += t),
    stopped: () => ended(text),
  });
  machine.hasMidi = false;
  const live = new LiveRun(machine);
  live.start();
  sendKey = (key) => machine.pressKey(key.scanCode, key.character);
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

async function runLive() {
  // Compiled before the click, so that the picture comes soon after it.
  const wasm = fetchBytes("intro.wasm").then((bytes) => WebAssembly.compile(bytes));
  prepareAudio();
  requestAnimationFrame(present);
  startButton.addEventListener("click", async () => {
    clickedAt = performance.now();
    startButton.hidden = true;
    const bytes = await wasm;
    if (!audio) return startSilent(bytes, "This browser has no Web Audio worklets");
    try {
      await startWithSound(bytes);
    } catch (error) {
      return startSilent(bytes, `No sound (${error.message})`);
    }
  });
  addEventListener("keydown", (event) => {
    if (event.code === "F11") {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    if (!sendKey || event.repeat || event.ctrlKey || event.metaKey) return;
    const key = pcKey(event);
    if (!key) return;
    event.preventDefault();
    sendKey(key);
  });
  // A tap on a touch screen is a key; a mouse click is not, so that a
  // double-click can switch to full screen.
  stage.addEventListener("pointerdown", (event) => {
    if (sendKey && event.pointerType !== "mouse" && event.target !== startButton)
      sendKey({ scanCode: 0x01, character: 0x1b });
  });
}

layout();
const frames = Number.parseInt(params.get("frames") ?? "", 10);
if (params.has("frames")) {
  if (!(frames >= 1)) {
    say("frames must be a whole number from 1 on");
    document.body.dataset.failed = "true";
  }
  else
    runFrames(frames).catch((error) => {
      say(`The run failed: ${error.message}`);
      document.body.dataset.failed = "true";
    });
} else {
  runLive();
}
