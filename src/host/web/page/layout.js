// Where the picture stands on the page: enlarged by the largest whole
// number of device pixels a VGA pixel that fits (crisp, each pixel a
// square of device pixels), or, where fewer than two whole device pixels
// fit, scaled smoothly to fill the room (a fractional nearest-neighbour
// scale drops rows and columns of the text); centred on black; full screen
// on and off, with the bar.
import { fitTextLayer } from "./text_screen.js";

const $ = (id) => document.getElementById(id);

// The canvas's size in CSS pixels and whether its pixels stay crisp.
function fit(canvas) {
  const room = $("stage").getBoundingClientRect();
  const ratio = devicePixelRatio || 1;
  const room_device = Math.min((room.width * ratio) / canvas.width, (room.height * ratio) / canvas.height);
  const whole = Math.floor(room_device);
  const device = whole >= 2 ? whole : room_device;
  return { width: (canvas.width * device) / ratio, height: (canvas.height * device) / ratio, crisp: whole >= 2 };
}

function place(canvas) {
  const size = fit(canvas);
  canvas.style.width = `${size.width}px`;
  canvas.style.height = `${size.height}px`;
  canvas.classList.toggle("smooth", !size.crisp);
  return size.width / canvas.width;
}

export function layout() {
  place($("screen"));
  const scale = place($("text-canvas"));
  if (!$("text-screen").hidden) fitTextLayer($("closing-text"), scale);
}

export function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
}

export function setUpLayout() {
  addEventListener("resize", layout);
  document.addEventListener("fullscreenchange", layout);
  // A new device pixel ratio (browser zoom, another screen) fires no resize
  // everywhere: its media query does.
  const watchRatio = () =>
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener(
      "change",
      () => {
        layout();
        watchRatio();
      },
      { once: true },
    );
  watchRatio();
  new ResizeObserver(layout).observe($("stage"));
  $("fullscreen").addEventListener("click", toggleFullScreen);
  $("stage").addEventListener("dblclick", toggleFullScreen);
  layout();
}
