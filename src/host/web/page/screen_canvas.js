// The picture on the page's canvas: pixel values through the card's 16
// colours, and the picture last drawn, for "Save picture".
const $ = (id) => document.getElementById(id);

let image = null;
let rgba = null;
let shown = null;

export function sizeScreen(width, height) {
  const screen = $("screen");
  screen.width = width;
  screen.height = height;
  image = screen.getContext("2d").createImageData(width, height);
  rgba = new Uint32Array(image.data.buffer);
}

export function draw(pixels, palette, frame) {
  const colours = new Uint32Array(16);
  for (let i = 0; i < 16; ++i)
    colours[i] = (255 << 24) | (palette[3 * i + 2] << 16) | (palette[3 * i + 1] << 8) | palette[3 * i];
  for (let i = 0; i < pixels.length; ++i) rgba[i] = colours[pixels[i]];
  $("screen").getContext("2d").putImageData(image, 0, 0);
  shown = { pixels, palette, frame };
  document.body.dataset.shownFrame = String(frame);
}

export const shownPicture = () => shown;
