// What the intro types, as text for a screen reader: the board's name and
// number, its slogans and each page's lines, read from the board in normal
// form (board.wasm writes it) and put into the page's #texts region.
import { loadBoardTools } from "./board_tools.js";
import { fetchBytes } from "./fetch_bytes.js";

const kStatement = /^(board|number|slogan|line)\s+"((?:[^"\\]|\\.)*)"/;

function plain(text) {
  return text
    .replace(/\\(.)/g, "$1")
    .replace(/\{wait \d+\}/g, "")
    .replace(/\{rule \d+\}/g, "")
    .replace(/\s+/g, " ")
    .trim();
}

// { name, number, slogans: [], pages: [[line, ...], ...] } of a board file
// in normal form.
export function boardTexts(normalForm) {
  const texts = { name: "", number: "", slogans: [], pages: [] };
  for (const row of normalForm.split("\n")) {
    if (row.startsWith("closing")) break;
    if (/^page\b/.test(row)) texts.pages.push([]);
    const statement = row.match(kStatement);
    if (!statement) continue;
    const text = plain(statement[2]);
    if (statement[1] === "board") texts.name = text;
    else if (statement[1] === "number") texts.number = text;
    else if (statement[1] === "slogan") texts.slogans.push(text);
    else if (text && texts.pages.length) texts.pages.at(-1).push(text);
  }
  return texts;
}

// Fills #texts for the board file given (null: the built-in board).
export async function describeBoard(file) {
  const tools = await loadBoardTools(await fetchBytes("board.wasm"));
  if (tools.read(file ?? tools.builtinBoard(), "board").length) return;
  const texts = boardTexts(tools.normalForm());
  const region = document.getElementById("texts");
  const add = (parent, tag, text) => {
    const element = document.createElement(tag);
    element.textContent = text;
    parent.append(element);
    return element;
  };
  region.replaceChildren();
  add(region, "h2", `${texts.name}, ${texts.number}`);
  for (const slogan of texts.slogans) add(region, "p", slogan);
  texts.pages.forEach((lines, index) => {
    const page = add(region, "section", "");
    page.setAttribute("aria-label", `Page ${index + 1}`);
    for (const line of lines) add(page, "p", line);
  });
}
