// Sharing a board: the intro page's address with the board in its fragment
// (board_link.js: compressed, never sent to a server), and the <iframe>
// that embeds it at the page's own size: the 640 x 480 picture over its bar.
import { boardFragment, boardInFragment } from "./board_link.js";

const kEmbedWidth = 640;
const kEmbedHeight = 508;

// The link, or null when it is too long for the intro page: its board is
// read back from it here as the page will read it.
export async function shareLink(text) {
  const fragment = await boardFragment(text);
  try {
    await boardInFragment(fragment);
  } catch {
    return null;
  }
  const url = new URL("index.html", location.href);
  url.hash = fragment;
  return url.href;
}

const attribute = (text) =>
  text.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

export function embedCode(url, title) {
  return (
    `<iframe src="${attribute(url)}" width="${kEmbedWidth}" height="${kEmbedHeight}" title="${attribute(title)}"` +
    ` allow="fullscreen; autoplay" allowfullscreen style="border: 0; max-width: 100%"></iframe>`
  );
}

// Onto the clipboard; where the browser refuses, the text is selected in
// its field for the visitor to copy.
export async function copyText(text, field) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    field.focus();
    field.select();
    return false;
  }
}
