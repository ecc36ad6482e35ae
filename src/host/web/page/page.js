// The page: the intro on a canvas with its sound, started by the first
// click or tap (live_mode.js); or, with ?frames=N, the still (and &sound the
// sound) of frames 1 to N on a virtual clock, as the native headless
// renderer makes them (frames_mode.js).
import { runFrames } from "./frames_mode.js";
import { listenForKeys } from "./keys.js";
import { setUpLayout } from "./layout.js";
import { runLive } from "./live_mode.js";

const params = new URLSearchParams(location.search);

function say(text) {
  document.getElementById("message").textContent = text;
}

setUpLayout();
const frames = Number.parseInt(params.get("frames") ?? "", 10);
if (params.has("frames")) {
  if (!(frames >= 1)) {
    say("frames must be a whole number from 1 on");
    document.body.dataset.failed = "true";
  } else {
    runFrames(frames, params, say).catch((error) => {
      say(`The run failed: ${error.message}`);
      document.body.dataset.failed = "true";
    });
  }
} else {
  listenForKeys();
  runLive(say);
}
