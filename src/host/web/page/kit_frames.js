// Frame N of a board on the virtual clock, as ?frames=N and the native
// headless renderer make it: the kit's still, and its preview in
// kit.html?frames=N. A machine of its own, made at the first still.
import { loadMachine } from "./machine.js";

let machine = null;

// The PNG of frame `frames` (the module's own PNG writer).
export async function stillOf(module, block, frames) {
  machine ??= await loadMachine(await module);
  machine.installBlock(block);
  machine.configure({ frames, midi: false });
  machine.run();
  return { png: machine.picturePng(), frame: machine.framesShown() };
}
