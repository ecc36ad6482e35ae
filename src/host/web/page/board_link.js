// A board carried in a link's fragment, which no server sees: the board
// file's UTF-8, compressed (raw DEFLATE) and written in base64url after
// "#board=1.". A link is outside input: its length, its compression and
// the size it unpacks to are all bounded before the board is read, and the
// board is then read with every check a file gets.

import { readStream } from "./fetch_bytes.js";

const kPrefix = "board=1.";
// A board file is at most 1 MiB (the native reader's limit); one that a
// person writes packs to a few kilobytes.
export const kLargestBoard = 1 << 20;
const kLongestFragment = 256 * 1024;

function toBase64Url(bytes) {
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function fromBase64Url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error("the link's board has characters base64url does not use");
  let binary;
  try {
    binary = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
  } catch {
    throw new Error("the link's board is cut short");
  }
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The fragment ("board=1.…", without "#") for a board file's text.
export async function boardFragment(text) {
  const packed = new Blob([new TextEncoder().encode(text)]).stream().pipeThrough(new CompressionStream("deflate-raw"));
  return kPrefix + toBase64Url(await readStream(packed));
}

// The board file's bytes in a fragment, null when the fragment carries
// none; throws with what is wrong with it.
export async function boardInFragment(fragment) {
  const text = fragment.startsWith("#") ? fragment.slice(1) : fragment;
  if (!text.startsWith("board=")) return null;
  if (text.length > kLongestFragment) throw new Error("the link is too long to carry a board");
  if (!text.startsWith(kPrefix)) throw new Error("the link's board is in a form this page does not know");
  const packed = fromBase64Url(text.slice(kPrefix.length));
  // As a file's bytes: the reader says where any UTF-8 in them is broken.
  let bytes;
  try {
    bytes = await readStream(new Blob([packed]).stream().pipeThrough(new DecompressionStream("deflate-raw")), {
      most: kLargestBoard,
    });
  } catch {
    throw new Error("the link's board is not compressed data");
  }
  if (!bytes) throw new Error(`the link's board unpacks to more than ${kLargestBoard.toLocaleString("en")} bytes`);
  return bytes;
}
