// What the visitor's keys and taps do while the intro runs: F11 switches
// full screen; Tab (which moves the focus), F5, F12 and the browser's
// combinations with Ctrl, Alt or the system key stay the browser's; any
// other key a PC keyboard has goes to the machine, which finds its
// keystroke in the module's key table; a tap on a touch screen is a key (a
// mouse click is not, so that a double-click can switch to full screen).
import { toggleFullScreen } from "./layout.js";

const kBrowsersKeys = new Set(["Tab", "F5", "F12"]);

// send({code, shift}) or send({tap: true}); null while nothing runs.
let send = null;

export function sendKeysTo(sender) {
  send = sender;
}

export function listenForKeys() {
  addEventListener("keydown", (event) => {
    if (event.code === "F11") {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    if (!send || event.repeat || event.ctrlKey || event.metaKey || event.altKey) return;
    if (kBrowsersKeys.has(event.code)) return;
    if (send({ code: event.code, shift: event.shiftKey })) event.preventDefault();
  });
  const stage = document.getElementById("stage");
  stage.addEventListener("pointerdown", (event) => {
    if (send && event.pointerType !== "mouse" && event.target !== document.getElementById("start"))
      send({ code: "Escape", shift: false });
  });
}
