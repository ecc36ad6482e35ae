// The closing text once the intro has left graphics mode: the text-mode
// screen in place of the picture.
import { layout } from "./layout.js";
import { loadConsoleFont, showText } from "./text_screen.js";

const $ = (id) => document.getElementById(id);
let fontPromise = null;

export async function showClosingText(text) {
  fontPromise ||= loadConsoleFont("console-font.psf.gz");
  const font = await fontPromise;
  document.body.dataset.missingGlyphs = String(showText($("text-canvas"), $("closing-text"), text, font));
  $("screen").hidden = true;
  $("text-screen").hidden = false;
  layout();
}
