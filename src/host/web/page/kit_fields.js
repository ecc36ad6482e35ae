// The board file as the kit's form sees it: the places board.wasm found
// the fields at (line and column from 1, columns in characters, as the
// faults count them) turned into spans of the editor's text, and the edits
// the form makes there. The file stays the truth: an edit changes the few
// characters of one field, and comments, order and everything else stand.
// The editor's text has LF line ends (a text area's value always has).

// The offset in `text` (UTF-16 units) of a line and a column.
export function offsetOf(text, line, column) {
  let at = 0;
  for (let l = 1; l < line; ++l) {
    const end = text.indexOf("\n", at);
    if (end < 0) return text.length;
    at = end + 1;
  }
  for (let c = 1; c < column && at < text.length && text[at] !== "\n"; ++c) {
    at += text.codePointAt(at) > 0xffff ? 2 : 1;
  }
  return at;
}

function lineEnd(text, at) {
  const end = text.indexOf("\n", at);
  return end < 0 ? text.length : end;
}

// A whole line, without its line end.
export function lineSpan(text, line) {
  const start = offsetOf(text, line, 1);
  const end = lineEnd(text, start);
  return { start, end, value: text.slice(start, end) };
}

// The text between a field's quotes: { start, end, value }.
export function quotedSpan(text, quote) {
  const start = offsetOf(text, quote.line, quote.column) + 1;
  const last = lineEnd(text, start);
  const close = text.indexOf('"', start);
  const end = close < 0 || close > last ? last : close;
  return { start, end, value: text.slice(start, end) };
}

// The word after a field's keyword (theme's name, font's kind).
export function wordSpan(text, field) {
  let at = offsetOf(text, field.line, field.column);
  const last = lineEnd(text, at);
  while (at < last && !/[ \t]/.test(text[at])) ++at;
  while (at < last && /[ \t]/.test(text[at])) ++at;
  let end = at;
  while (end < last && !/[ \t#"]/.test(text[end])) ++end;
  return { start: at, end, value: text.slice(at, end) };
}

// The fields (board_tools' fields()) by what they are.
export function groupFields(list) {
  const board = { slogans: [], colours: [], pages: [], headFields: [] };
  for (const field of list) {
    if (field.keyword === "page") board.pages.push({ ...field, lines: [] });
    else if (field.keyword === "line") board.pages.at(-1)?.lines.push(field);
    else if (field.keyword === "slogan") board.slogans.push(field);
    else if (field.keyword === "colour") board.colours.push(field);
    else board[field.keyword === "board" ? "name" : field.keyword] = field;
    if (!["page", "line", "closing", "song"].includes(field.keyword)) board.headFields.push(field);
  }
  return board;
}

// A form's text as a board's text can hold it: no quote, no line break
// (the file has no way to write them), and capitals, the only letters the
// font draws, outside the {wait N} and {rule N} marks.
export function fieldText(value) {
  let inMark = false;
  let out = "";
  for (const c of value.replace(/["\r\n]/g, "")) {
    if (c === "{") inMark = true;
    else if (c === "}") inMark = false;
    out += !inMark && c >= "a" && c <= "z" ? c.toUpperCase() : c;
  }
  return out;
}

// The edits, each { start, end, replacement } in the editor's text.
export const replaceSpan = (span, replacement) => ({ start: span.start, end: span.end, replacement });

// A new line after line `line` (0: before the first).
export function insertLine(text, line, lineText) {
  if (line === 0) return { start: 0, end: 0, replacement: `${lineText}\n` };
  const at = lineEnd(text, offsetOf(text, line, 1));
  return { start: at, end: at, replacement: `\n${lineText}` };
}

// Line `line` taken out, with its line end.
export function removeLine(text, line) {
  const start = offsetOf(text, line, 1);
  const end = lineEnd(text, start);
  return end < text.length ? { start, end: end + 1, replacement: "" } : { start: Math.max(0, start - 1), end, replacement: "" };
}

// Where the head's new lines go: after its last statement (the name,
// number, slogans, theme, colours, font), or at the top.
export const lastHeadLine = (board) => Math.max(0, ...board.headFields.map((field) => field.line));

// The last line a page holds: its last text line, or the page line itself.
export const lastLineOf = (page) => (page.lines.length ? page.lines.at(-1).line : page.line);

// Where a new page goes: after the last page, or before the closing text,
// or at the end.
export function newPageLine(board, text) {
  if (board.pages.length) return lastLineOf(board.pages.at(-1));
  if (board.closing) return board.closing.line - 1;
  return text.split("\n").length;
}
