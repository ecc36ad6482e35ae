// The kit's form: the common fields of the board (name, number, slogans,
// theme, full font, each page's lines) shown from the board file and
// written into it. Every change is an edit of the file's text
// (kit_fields.js) handed to `edit`, which applies it and reads the board
// again; the form then shows the file as it now stands.
import {
  fieldText,
  insertLine,
  lastHeadLine,
  lastLineOf,
  lineSpan,
  newPageLine,
  quotedSpan,
  removeLine,
  replaceSpan,
  wordSpan,
} from "./kit_fields.js";

const $ = (id) => document.getElementById(id);
const kMostPages = 8;
const kMostLines = 6;

function element(tag, properties = {}, children = []) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

// A text input's new value as the file can hold it, the caret kept.
function cleaned(input) {
  const value = fieldText(input.value);
  if (value !== input.value) {
    const caret = input.selectionStart - (input.value.length - value.length);
    input.value = value;
    input.setSelectionRange(Math.max(0, caret), Math.max(0, caret));
  }
  return value;
}

export class BoardForm {
  // `edit({ start, end, replacement }, focus)` changes the file; `focus`
  // names the form's element to keep the caret in.
  constructor(edit, themes) {
    this.edit = edit;
    this.text = "";
    this.board = null;
    this.shape = "";
    const theme = $("field-theme");
    theme.replaceChildren(...themes.map(({ name, description }) => element("option", { value: name, textContent: `${name}: ${description}` })));
    const texts = [
      ["field-name", () => this.board.name, "board", () => lastHeadLine(this.board)],
      ["field-number", () => this.board.number, "number", () => this.board.name?.line ?? lastHeadLine(this.board)],
      ["field-slogan-1", () => this.board.slogans[0], "slogan", () => lastHeadLine(this.board)],
      ["field-slogan-2", () => this.board.slogans[1], "slogan", () => this.board.slogans[0]?.line ?? lastHeadLine(this.board)],
    ];
    for (const [id, field, keyword, after] of texts) {
      $(id).addEventListener("input", (event) => this.setText(field(), keyword, cleaned(event.target), after(), id));
    }
    theme.addEventListener("change", () => this.setWord(this.board.theme, "theme", theme.value, "harbour", "field-theme"));
    $("field-font").addEventListener("change", (event) =>
      this.setWord(this.board.font, "font", event.target.checked ? "full" : "dotted", "dotted", "field-font"),
    );
    $("form-pages").addEventListener("input", (event) => {
      const { page, line } = event.target.dataset;
      if (page === undefined) return;
      const field = this.board.pages[page].lines[line];
      this.edit(replaceSpan(quotedSpan(this.text, field.quote), cleaned(event.target)), event.target.id);
    });
    $("form-pages").addEventListener("click", (event) => this.pageAction(event.target.closest("button")));
  }

  // A text field: its text replaced, or its line written when the file
  // has none (after line `after`).
  setText(field, keyword, value, after, focus) {
    if (!this.board) return;
    if (field?.quote) return this.edit(replaceSpan(quotedSpan(this.text, field.quote), value), focus);
    const line = `${keyword} "${value}"`;
    if (field) return this.edit(replaceSpan(lineSpan(this.text, field.line), line), focus);
    this.edit(insertLine(this.text, after, line), focus);
  }

  // A keyword's word (theme, font): replaced, or its line written when the
  // file has none and the word is not the default.
  setWord(field, keyword, word, byDefault, focus) {
    if (!this.board) return;
    if (field) return this.edit(replaceSpan(wordSpan(this.text, field), word), focus);
    if (word !== byDefault) this.edit(insertLine(this.text, lastHeadLine(this.board), `${keyword} ${word}`), focus);
  }

  pageAction(button) {
    if (!button || !this.board) return;
    const { action } = button.dataset;
    const page = this.board.pages[button.dataset.page];
    if (action === "remove") {
      this.edit(removeLine(this.text, page.lines[button.dataset.line].line), `add-line-${button.dataset.page}`);
    } else if (action === "add-line") {
      const index = page.lines.length;
      this.edit(insertLine(this.text, lastLineOf(page), 'line "NEW LINE"'), `field-page-${button.dataset.page}-line-${index}`, true);
    } else if (action === "add-page") {
      const index = this.board.pages.length;
      this.edit(insertLine(this.text, newPageLine(this.board, this.text), '\npage hold 4\nline "NEW PAGE"'), `field-page-${index}-line-0`, true);
    }
  }

  // The form as the file stands: `board` is kit_fields' groupFields of its
  // fields. The element being typed in keeps its value.
  update(text, board) {
    this.text = text;
    this.board = board;
    const show = (id, value) => {
      const input = $(id);
      if (input !== document.activeElement && input.value !== value) input.value = value;
    };
    const quoted = (field) => (field?.quote ? quotedSpan(text, field.quote).value : "");
    show("field-name", quoted(board.name));
    show("field-number", quoted(board.number));
    show("field-slogan-1", quoted(board.slogans[0]));
    show("field-slogan-2", quoted(board.slogans[1]));
    $("field-theme").value = board.theme ? wordSpan(text, board.theme).value : "harbour";
    $("field-font").checked = Boolean(board.font) && wordSpan(text, board.font).value === "full";

    const shape = board.pages.map((page) => page.lines.length).join(",");
    if (shape !== this.shape) {
      this.shape = shape;
      this.buildPages(board);
    }
    board.pages.forEach((page, p) => page.lines.forEach((line, l) => show(`field-page-${p}-line-${l}`, quoted(line))));
  }

  buildPages(board) {
    const pages = board.pages.map((page, p) => {
      const lines = page.lines.map((line, l) => {
        const id = `field-page-${p}-line-${l}`;
        const input = element("input", { id, type: "text", spellcheck: false, autocomplete: "off" });
        Object.assign(input.dataset, { page: p, line: l });
        input.setAttribute("aria-label", `Page ${p + 1}, line ${l + 1}`);
        const remove = element("button", { type: "button", textContent: "×", title: "Remove this line" });
        Object.assign(remove.dataset, { action: "remove", page: p, line: l });
        remove.setAttribute("aria-label", `Remove line ${l + 1} of page ${p + 1}`);
        remove.disabled = page.lines.length === 1;
        return element("div", { className: "form-line" }, [input, remove]);
      });
      const add = element("button", { type: "button", id: `add-line-${p}`, textContent: "Add a line" });
      Object.assign(add.dataset, { action: "add-line", page: p });
      add.disabled = page.lines.length >= kMostLines;
      return element("fieldset", { className: "form-page" }, [element("legend", { textContent: `Page ${p + 1}` }), ...lines, add]);
    });
    const addPage = element("button", { type: "button", id: "add-page", textContent: "Add a page" });
    addPage.dataset.action = "add-page";
    addPage.disabled = board.pages.length >= kMostPages;
    $("form-pages").replaceChildren(...pages, addPage);
  }
}
