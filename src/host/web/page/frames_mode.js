// ?frames=N[&key][&sound][&midi=none]: the still (and the sound) of frames
// 1 to N on a virtual clock, as the native headless renderer makes them.
import { showClosingText } from "./closing_screen.js";
import { offerPicture, offerSound } from "./downloads.js";
import { fetchBytes } from "./fetch_bytes.js";
import { makeGmSynth } from "./gm_synth.js";
import { loadMachine } from "./machine.js";
import { sizeScreen } from "./screen_canvas.js";

const kSoundFont = "gm-instruments.sf2";

export async function runFrames(frames, block, params, say) {
  document.getElementById("start").hidden = true;
  const key = params.has("key");
  const sound = params.has("sound");
  const midi = params.get("midi") !== "none";
  let text = "";
  const hooks = { console: (t) => (text += t) };
  if (sound && midi) {
    try {
      // The rate is the engine's; the synthesizer takes it before the module
      // is made (its settings arrive with the run).
      const synth = await makeGmSynth(44100, await fetchBytes(kSoundFont));
      hooks.midiMessage = (bytes) => synth.message(bytes);
      hooks.midiRender = (left, right) => synth.render(left, right);
    } catch (error) {
      say(`No General MIDI sound font (${error.message}): the sound has the FM part alone.`);
    }
  }
  const machine = await loadMachine(await fetchBytes("intro.wasm"), hooks);
  sizeScreen(machine.screen.width, machine.screen.height);
  if (block) machine.installBlock(block);
  machine.configure({ frames, key, sound, midi: Boolean(hooks.midiRender) });
  const started = performance.now();
  machine.run();
  const renderMs = performance.now() - started;
  const png = machine.picturePng();
  if (png.length > 0) {
    const picture = await createImageBitmap(new Blob([png], { type: "image/png" }));
    document.getElementById("screen").getContext("2d").drawImage(picture, 0, 0);
    document.body.dataset.shownFrame = String(frames);
    await offerPicture(png, frames);
  }
  if (sound) await offerSound(machine.soundWav());
  if (machine.stoppedFor === "ended") await showClosingText(text);
  document.body.dataset.renderMs = renderMs.toFixed(1);
  document.body.dataset.frame = String(machine.framesShown());
}
