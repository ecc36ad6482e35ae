// Where the picture stands on the page: scaled by the largest whole factor
// that fits the stage (below 1 only when nothing fits), centred on black;
// full screen on and off.
import { fitTextLayer } from "./text_screen.js";

const $ = (id) => document.getElementById(id);

function scaleFor(width, height) {
  const room = $("stage").getBoundingClientRect();
  const fit = Math.min(room.width / width, room.height / height);
  return fit >= 1 ? Math.floor(fit) : fit;
}

export function layout() {
  const screen = $("screen");
  const s = scaleFor(screen.width, screen.height);
  screen.style.width = `${screen.width * s}px`;
  screen.style.height = `${screen.height * s}px`;
  const textCanvas = $("text-canvas");
  const t = scaleFor(textCanvas.width, textCanvas.height);
  textCanvas.style.width = `${textCanvas.width * t}px`;
  textCanvas.style.height = `${textCanvas.height * t}px`;
  if (!$("text-screen").hidden) fitTextLayer($("closing-text"), t);
}

export function toggleFullScreen() {
  const stage = $("stage");
  if (document.fullscreenElement) document.exitFullscreen();
  else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
}

export function setUpLayout() {
  addEventListener("resize", layout);
  document.addEventListener("fullscreenchange", layout);
  $("fullscreen").addEventListener("click", toggleFullScreen);
  $("stage").addEventListener("dblclick", toggleFullScreen);
  layout();
}
