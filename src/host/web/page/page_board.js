// The board the page plays: a board file beside the page named by
// ?board=NAME; or one carried in the link's fragment (the kit's "Copy
// link"); or the page's own (data-board, as --make-site writes it); or the
// built-in one. Any of them is read by board.wasm with every check of the native
// reader, and a board with faults plays nothing.
import { loadBoardTools } from "./board_tools.js";
import { kLargestBoard, boardInFragment } from "./board_link.js";
import { fetchAtMost, fetchBytes } from "./fetch_bytes.js";

// A name, not a path: the file is beside the page.
const kBoardName = /^[A-Za-z0-9][A-Za-z0-9_-]*(\.[A-Za-z0-9_-]+)*$/;

// The file of the board the page plays, once read (null: the built-in one).
let boardFile = null;
export const playedBoardFile = () => boardFile;

export class BoardFaults extends Error {
  constructor(faults) {
    super(`the board has ${faults.length === 1 ? "a fault" : `${faults.length} faults`}`);
    this.faults = faults;
  }
}

// null for the built-in board, or the block of the one asked for.
export async function pageBoard(params) {
  // A board asked for by the address comes before the page's own.
  let name = params.get("board") ?? "";
  let file = null;
  if (!name) {
    file = await boardInFragment(location.hash);
    if (file) name = "the link's board";
    else name = document.body.dataset.board ?? "";
  }
  if (!file && name) {
    if (name.length > 80 || !kBoardName.test(name)) throw new Error("?board= takes the name of a board file beside the page, such as my_board");
    if (!name.endsWith(".board")) name += ".board";
    file = await fetchAtMost(name, kLargestBoard);
  }
  if (!file) return null;
  const tools = await loadBoardTools(await fetchBytes("board.wasm"));
  const faults = tools.read(file, name);
  if (faults.length > 0) throw new BoardFaults(faults);
  boardFile = file;
  return tools.block();
}

// A board's faults in the page, one a line, as text.
export function showFaults(faults) {
  const list = document.getElementById("faults");
  list.replaceChildren(
    ...faults.map((fault) => {
      const item = document.createElement("li");
      item.textContent = fault.text;
      return item;
    }),
  );
  list.hidden = false;
}
