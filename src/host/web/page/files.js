// The page's downloads as data URLs: the picture as a 16-colour indexed PNG
// (the pixel values and palette of the native screenshot) and the sound as
// a 16-bit stereo PCM WAV.

const kCrcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = kCrcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = new Uint8Array(12 + data.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, data.length);
  for (let i = 0; i < 4; ++i) out[4 + i] = type.charCodeAt(i);
  out.set(data, 8);
  view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
  return out;
}

async function zlib(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function dataUrl(parts, type) {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result);
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(new Blob(parts, { type }));
  });
}

// pixels: one 4-bit value a pixel; palette: 16 RGB triplets.
export async function pngUrl(pixels, palette, width = 640, height = 480) {
  const rowBytes = width / 2;
  const raw = new Uint8Array((rowBytes + 1) * height);
  for (let y = 0; y < height; ++y) {
    const row = y * (rowBytes + 1); // filter byte 0: none
    for (let x = 0; x < width; x += 2)
      raw[row + 1 + x / 2] = (pixels[y * width + x] << 4) | pixels[y * width + x + 1];
  }
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  header.set([4, 3, 0, 0, 0], 8); // 4 bits, indexed colour
  const signature = new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]);
  const parts = [signature, chunk("IHDR", header), chunk("PLTE", palette), chunk("IDAT", await zlib(raw)),
    chunk("IEND", new Uint8Array(0))];
  return dataUrl(parts, "image/png");
}

// samples: interleaved left/right 16-bit values.
export function wavUrl(samples, rate = 44100) {
  const header = new DataView(new ArrayBuffer(44));
  const text = (at, s) => [...s].forEach((c, i) => header.setUint8(at + i, c.charCodeAt(0)));
  const bytes = samples.length * 2;
  text(0, "RIFF");
  header.setUint32(4, 36 + bytes, true);
  text(8, "WAVE");
  text(12, "fmt ");
  header.setUint32(16, 16, true);
  header.setUint16(20, 1, true); // PCM
  header.setUint16(22, 2, true);
  header.setUint32(24, rate, true);
  header.setUint32(28, rate * 4, true);
  header.setUint16(32, 4, true);
  header.setUint16(34, 16, true);
  text(36, "data");
  header.setUint32(40, bytes, true);
  // WAV is little-endian, as every machine that runs a browser today.
  return dataUrl([header.buffer, samples], "audio/wav");
}
