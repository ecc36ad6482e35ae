// The board file's editor (a text area) and its faults beside it: one item
// a fault, as text, each a button that puts the caret at its line and
// column (columns in characters, as the reader counts them).
import { offsetOf } from "./kit_fields.js";

const $ = (id) => document.getElementById(id);

export function goTo(line, column) {
  const editor = $("board-text");
  const at = line > 0 ? offsetOf(editor.value, line, Math.max(1, column)) : 0;
  editor.focus();
  editor.setSelectionRange(at, at);
  // The line in the middle of the area, where the caret is seen.
  const lineHeight = parseFloat(getComputedStyle(editor).lineHeight) || 16;
  editor.scrollTop = Math.max(0, (line - 1) * lineHeight - editor.clientHeight / 2);
}

export function showFaults(faults) {
  const list = $("board-faults");
  list.replaceChildren(
    ...faults.map((fault) => {
      const item = document.createElement("li");
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = fault.text;
      item.dataset.line = String(fault.line);
      item.dataset.column = String(fault.column);
      button.addEventListener("click", () => goTo(fault.line, fault.column));
      item.append(button);
      return item;
    }),
  );
  $("no-faults").hidden = faults.length > 0;
}

// The editor's text replaced in part, as a form's edit makes it: the
// caret stays where it was relative to the text around it.
export function applyEdit({ start, end, replacement }) {
  $("board-text").setRangeText(replacement, start, end, "preserve");
}
