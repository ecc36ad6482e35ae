// The text-mode screen the intro leaves behind: 80 x 25 cells of 8 x 16
// pixels, light grey on black, drawn with a Linux console font (PSF 2 with
// its Unicode table), and the same text as a selectable layer above it.

const kColumns = 80;
const kRows = 25;
const kGrey = [0xaa, 0xaa, 0xaa];

async function gunzip(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The glyphs of a PSF font (version 1, as console-setup ships them, or 2)
// and the glyph of each code point from its Unicode table.
function parsePsf(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const map = new Map();
  let glyphs;
  let glyphBytes;
  if (view.getUint16(0, true) === 0x0436) {
    const mode = bytes[2];
    glyphBytes = bytes[3];
    const count = mode & 1 ? 512 : 256;
    glyphs = bytes.subarray(4, 4 + count * glyphBytes);
    if (mode & 2) {
      // Per glyph: 16-bit code points, 0xFFFE starts sequences, 0xFFFF ends.
      let at = 4 + count * glyphBytes;
      for (let glyph = 0; glyph < count && at + 1 < bytes.length; ++glyph) {
        let inSequence = false;
        for (let code = view.getUint16(at, true); code !== 0xffff; code = view.getUint16(at, true)) {
          if (code === 0xfffe) inSequence = true;
          else if (!inSequence && !map.has(code)) map.set(code, glyph);
          at += 2;
        }
        at += 2;
      }
    }
  } else if (view.getUint32(0, true) === 0x864ab572) {
    const headerSize = view.getUint32(8, true);
    const flags = view.getUint32(12, true);
    const count = view.getUint32(16, true);
    glyphBytes = view.getUint32(20, true);
    if (view.getUint32(28, true) !== 8) throw new Error("the console font is not 8 pixels wide");
    glyphs = bytes.subarray(headerSize, headerSize + count * glyphBytes);
    if (flags & 1) {
      // Per glyph: UTF-8 code points, 0xFE starts sequences, 0xFF ends.
      const decoder = new TextDecoder();
      let at = headerSize + count * glyphBytes;
      for (let glyph = 0; glyph < count && at < bytes.length; ++glyph) {
        let inSequence = false;
        while (at < bytes.length && bytes[at] !== 0xff) {
          if (bytes[at] === 0xfe) {
            inSequence = true;
            ++at;
            continue;
          }
          const b = bytes[at];
          const length = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
          const code = decoder.decode(bytes.subarray(at, at + length)).codePointAt(0);
          if (!inSequence && !map.has(code)) map.set(code, glyph);
          at += length;
        }
        ++at;
      }
    }
  } else {
    throw new Error("not a PSF font");
  }
  if (glyphBytes !== 16) throw new Error(`the console font is ${glyphBytes} rows high, not 16`);
  const index = (code) => map.get(code) ?? map.get(0x3f) ?? 0;
  return {
    has: (code) => map.has(code),
    glyph(code) {
      const at = index(code) * glyphBytes;
      return glyphs.subarray(at, at + 16);
    },
  };
}

// Where the printed text lands on the screen: lines from the top, wrapped
// at 80 columns, the screen scrolled when it is full.
function layout(text) {
  const lines = [];
  for (const line of text.split("\n")) {
    const chars = [...line];
    do lines.push(chars.splice(0, kColumns));
    while (chars.length > 0);
  }
  if (lines.length > 0 && lines[lines.length - 1].length === 0) lines.pop();
  return lines.slice(Math.max(0, lines.length - kRows));
}

export async function loadConsoleFont(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  return parsePsf(await gunzip(new Uint8Array(await response.arrayBuffer())));
}

// Draws `text` on the 640 x 400 canvas and puts it into the selectable
// layer. Returns how many of its characters the font has no glyph for.
export function showText(canvas, layer, text, font) {
  let missing = 0;
  const context = canvas.getContext("2d");
  const image = context.createImageData(kColumns * 8, kRows * 16);
  layout(text).forEach((chars, row) => {
    chars.forEach((char, column) => {
      if (!font.has(char.codePointAt(0))) ++missing;
      const glyph = font.glyph(char.codePointAt(0));
      for (let y = 0; y < 16; ++y)
        for (let x = 0; x < 8; ++x) {
          const at = 4 * ((row * 16 + y) * kColumns * 8 + column * 8 + x);
          if (glyph[y] & (0x80 >> x)) image.data.set(kGrey, at);
        }
    });
  });
  for (let at = 3; at < image.data.length; at += 4) image.data[at] = 255;
  context.putImageData(image, 0, 0);
  layer.textContent = text;
  return missing;
}

// Lines the selectable layer up with the drawn cells at `scale`.
export function fitTextLayer(layer, scale) {
  layer.style.transform = "none";
  layer.style.fontSize = `${16 * scale}px`;
  layer.style.lineHeight = `${16 * scale}px`;
  const probe = document.createElement("span");
  probe.textContent = "M".repeat(kColumns);
  probe.style.cssText = "position:absolute;visibility:hidden;white-space:pre;font-family:monospace";
  probe.style.fontSize = layer.style.fontSize;
  document.body.appendChild(probe);
  const width = probe.getBoundingClientRect().width;
  probe.remove();
  if (width > 0) layer.style.transform = `scaleX(${(kColumns * 8 * scale) / width})`;
}
