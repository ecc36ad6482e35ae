// The page: the intro on a canvas with its sound, started by the first
// click or tap (live_mode.js); or, with ?frames=N, the still (and &sound the
// sound) of frames 1 to N on a virtual clock, as the native headless
// renderer makes them (frames_mode.js).
import { listenForKeys } from "./keys.js";
import { setUpLayout } from "./layout.js";
import { runLive } from "./live_mode.js";
import { BoardFaults, pageBoard, showFaults } from "./page_board.js";

const params = new URLSearchParams(location.search);

function say(text) {
  document.getElementById("message").textContent = text;
}

function fail(text) {
  say(text);
  document.getElementById("start").hidden = true;
  document.body.dataset.failed = "true";
}

// ?frames=N: a whole number, written plainly, within what a page can keep
// (its sound is 3.5 KB a frame).
const kMostFrames = 1000000;
const kMostSoundFrames = 15000;
function framesAsked() {
  if (!params.has("frames")) return null;
  const text = params.get("frames");
  const most = params.has("sound") ? kMostSoundFrames : kMostFrames;
  const frames = /^[1-9][0-9]{0,6}$/.test(text) ? Number(text) : NaN;
  if (frames >= 1 && frames <= most) return frames;
  say(
    `?frames= takes a whole number from 1 to ${most.toLocaleString("en")}${params.has("sound") ? " with &sound" : ""}` +
      `, not "${text.slice(0, 20)}"; the intro plays live instead.`,
  );
  return null;
}

setUpLayout();
const board = pageBoard(params);
board.then(
  () => {},
  (error) => {
    if (error instanceof BoardFaults) {
      showFaults(error.faults);
      fail(`This board cannot be played: ${error.message}, listed below.`);
    } else {
      fail(`No board to play: ${error.message}`);
    }
  },
);
const frames = framesAsked();
if (frames !== null) {
  board
    // The still's code (and the synthesizer's) only where it is asked for.
    .then(async (block) => (await import("./frames_mode.js")).runFrames(frames, block, params, say))
    .catch((error) => {
      if (!document.body.dataset.failed) fail(`The run failed: ${error.message}`);
    });
} else {
  listenForKeys();
  runLive(board, say);
}
