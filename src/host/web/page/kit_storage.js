// The visitor's board between visits, in this browser's local storage only.
const kKey = "stormharbour.kit.board";

export function keptBoard() {
  try {
    const kept = JSON.parse(localStorage.getItem(kKey) ?? "null");
    if (kept && typeof kept.text === "string" && typeof kept.name === "string") return kept;
  } catch {
    // Storage turned off, or not what this page wrote: nothing kept.
  }
  return null;
}

// False where the browser keeps nothing (storage off, or full).
export function keepBoard(name, text) {
  try {
    localStorage.setItem(kKey, JSON.stringify({ name, text }));
    return true;
  } catch {
    return false;
  }
}

export function forgetBoard() {
  try {
    localStorage.removeItem(kKey);
  } catch {
    // Nothing was kept.
  }
}
