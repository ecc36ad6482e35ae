// The kit's files, made in the browser by board.wasm, the native commands'
// own board library: the board file, its normal form (--write-board), the
// DOS program (--make-com, from the STORMHBR.COM beside the page), the
// closing text as code page 437 text and as an ANSI screen, and the site
// (--make-site) as a .zip. Each link carries its file as a blob: URL.
import { zipFiles } from "./zip_writer.js";

const $ = (id) => document.getElementById(id);
const kEncoder = new TextEncoder();

export function offer(id, bytes, type, fileName) {
  const link = $(id);
  if (link.href.startsWith("blob:")) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = fileName;
  link.removeAttribute("aria-disabled");
}

export function withdraw(id) {
  const link = $(id);
  if (link.href.startsWith("blob:")) URL.revokeObjectURL(link.href);
  link.removeAttribute("href");
  link.setAttribute("aria-disabled", "true");
}

// The names a board's files get: from the board file's name ("my" for a
// link's board), and a DOS 8.3 name from the board's own.
export function fileNames(fileName, boardName) {
  const file = /\.board$/i.test(fileName) ? fileName.slice(0, -6) : "";
  const stem = file.replace(/[^A-Za-z0-9_-]+/g, "-").replace(/^-+|-+$/g, "") || "my";
  const dos = boardName.replace(/[^A-Za-z0-9]/g, "").slice(0, 8).toUpperCase() || "BOARD";
  return { stem, dos };
}

// The files of a board read without faults (the last one board.wasm read).
export function offerBoardFiles(tools, builtProgram, names) {
  offer("download-normal", kEncoder.encode(tools.normalForm()), "text/plain", `${names.stem}-normal-form.board`);
  offer("download-txt", tools.closingText(), "text/plain", `${names.dos}.TXT`);
  const today = new Date();
  const date = `${today.getFullYear()}${String(today.getMonth() + 1).padStart(2, "0")}${String(today.getDate()).padStart(2, "0")}`;
  offer("download-ans", tools.closingAnsi(date), "application/octet-stream", `${names.dos}.ANS`);
  if (builtProgram) offer("download-com", tools.dosProgram(builtProgram), "application/octet-stream", `${names.dos}.COM`);
}

export function withdrawBoardFiles() {
  for (const id of ["download-normal", "download-txt", "download-ans", "download-com", "download-site", "download-still"]) withdraw(id);
}

// What --make-site leaves out of the page's folder, and writes itself.
const kNotCopied = (name) => name.startsWith(".") || name.endsWith(".board") || name === "STORMHBR.COM";
// Compressed already, or all but incompressible (the sound font).
const kStored = /\.(?:gz|sf2|COM)$/i;

async function siteFile(name) {
  const response = await fetch(name, { cache: "no-cache" });
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  return new Uint8Array(await response.arrayBuffer());
}

// The site's .zip, its files in a folder of the board's name: the page's
// files (site-files.txt) as they are beside the kit, index.html made the
// board's page, the board in normal form, the built DOS program and the
// site's mark, as --make-site writes them. `readAgain()` reads the board
// the site is for once more (the visitor may have typed while the files
// came) and says whether it has no faults.
export async function siteZip(tools, builtProgram, names, readAgain) {
  const listing = new TextDecoder().decode(await siteFile("site-files.txt"));
  const files = [];
  for (const name of listing.split("\n").filter((name) => name && !kNotCopied(name))) {
    files.push({ name, bytes: await siteFile(name) });
  }
  if (!readAgain()) throw new Error("the board has faults");
  const parts = tools.siteParts();
  for (const file of files) if (file.name === "index.html") file.bytes = tools.sitePage(file.bytes);
  files.push({ name: parts.boardFile, bytes: kEncoder.encode(tools.normalForm()) });
  if (builtProgram) files.push({ name: "STORMHBR.COM", bytes: builtProgram });
  files.push({ name: parts.markFile, bytes: kEncoder.encode(parts.markText) });
  const folder = `${names.stem}-site/`;
  return zipFiles(files.map(({ name, bytes }) => ({ name: folder + name, bytes, compress: !kStored.test(name) })));
}
