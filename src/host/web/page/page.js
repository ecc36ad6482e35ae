// The page: the intro on a canvas with its sound, started by the first
// click or tap (live_mode.js); or, with ?frames=N, the still (and &sound the
// sound) of frames 1 to N on a virtual clock, as the native headless
// renderer makes them (frames_mode.js).
import { runFrames } from "./frames_mode.js";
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

setUpLayout();
const frames = Number.parseInt(params.get("frames") ?? "", 10);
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
if (params.has("frames")) {
  if (!(frames >= 1)) {
    fail("frames must be a whole number from 1 on");
  } else {
    board
      .then((block) => runFrames(frames, block, params, say))
      .catch((error) => {
        if (!document.body.dataset.failed) fail(`The run failed: ${error.message}`);
      });
  }
} else {
  listenForKeys();
  runLive(board, say);
}
