// The kit's calls into board.wasm beyond the page's (board_tools.js): the
// places of the fields the form edits, the themes, and what --make-site
// writes beside the page. They answer for the last board read.
const kDecoder = new TextDecoder();

export function kitBoardTools(tools) {
  const { exports, put, output, made } = tools.module;
  const text = (size) => kDecoder.decode(output(size));
  const rows = (size) => text(size).split("\n").filter(Boolean).map((row) => row.split("\t"));
  return Object.assign(tools, {
    // Where the last board read gives its fields, faults or not:
    // [{ keyword, line, column, quote: { line, column } | null }] in the
    // file's order (a page's lines after it).
    fields: () =>
      rows(exports.web_board_fields()).map(([keyword, line, column, quoteLine, quoteColumn]) => ({
        keyword,
        line: Number(line),
        column: Number(column),
        quote: Number(quoteLine) > 0 ? { line: Number(quoteLine), column: Number(quoteColumn) } : null,
      })),
    // The palette themes: [{ name, description }], the built-in one first.
    themes: () => rows(exports.web_themes()).map(([name, description]) => ({ name, description })),
    // The site's index.html made the page of the last board read.
    sitePage(indexHtml) {
      put(2, indexHtml);
      return made(exports.web_board_site_page());
    },
    // What a board's site adds beside its page: { boardFile, markFile, markText }.
    siteParts() {
      const [boardFile, markFile, ...mark] = text(exports.web_site_parts()).split("\n");
      return { boardFile, markFile, markText: mark.join("\n") };
    },
  });
}
