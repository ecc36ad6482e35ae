// The audio worklet that runs the machine: the intro's sound is rendered
// here, 128 frames at a time, and the machine's time runs with it (see
// live_run.js). Pictures, the closing text and the end go to the page.
import { makeGmSynth } from "./gm_synth.js";
import { LiveRun } from "./live_run.js";
import { loadMachine } from "./machine.js";

class IntroProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.live = null;
    this.blocks = 0;
    this.port.onmessage = (event) => this.receive(event.data).catch((error) => this.post({ type: "error", text: String(error) }));
  }

  post(message, transfer = []) {
    this.port.postMessage(message, transfer);
  }

  async receive(message) {
    if (message.type === "start") {
      // The module compiles off this thread while the sound font is read.
      const hooks = {};
      const loading = loadMachine(message.wasm, hooks);
      let synth = null;
      if (message.soundFont) {
        try {
          synth = await makeGmSynth(sampleRate, message.soundFont);
        } catch (error) {
          this.post({ type: "no-gm", text: String(error) });
        }
      }
      const machine = await loading;
      if (message.block) machine.installBlock(message.block);
      Object.assign(hooks, {
        picture: (pixels, palette) => {
          const copy = pixels.slice();
          const frame = machine.framesShown();
          // The frame follows the tick of the block just rendered: it is
          // seen when the block's end is heard.
          const at = this.live ? currentTime + 128 / sampleRate : 0;
          this.post({ type: "picture", pixels: copy, palette: palette.slice(), frame, at }, [copy.buffer]);
        },
        console: (text) => this.post({ type: "console", text }),
        stopped: (programEnded) => this.post({ type: "stopped", programEnded }),
        midiMessage: synth ? (bytes) => synth.message(bytes) : null,
        midiRender: synth ? (left, right) => synth.render(left, right) : null,
      });
      machine.hasMidi = synth !== null;
      await this.warmUp(message.wasm, message.block, synth);
      this.live = new LiveRun(machine);
      this.live.start();
      this.post({ type: "ready" });
    } else if (message.type === "key" && this.live) {
      this.live.machine.pressCode(message.code, message.shift);
    }
  }

  // Before the sound starts, a second machine and synthesizer play the
  // intro's first quarter of a second into nothing, so that the code the audio
  // thread runs is compiled and warm when the real run begins.
  async warmUp(wasm, block, synth) {
    const twin = synth ? await synth.twin() : null;
    const machine = await loadMachine(wasm, {
      midiMessage: twin ? (bytes) => twin.message(bytes) : null,
      midiRender: twin ? (left, right) => twin.render(left, right) : null,
    });
    if (block) machine.installBlock(block);
    machine.hasMidi = twin !== null;
    const warm = new LiveRun(machine);
    warm.start();
    const left = new Float32Array(128);
    const right = new Float32Array(128);
    for (let block = 0; block < 86; ++block) warm.render(left, right);
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    if (this.live) {
      try {
        this.live.render(left, right || new Float32Array(left.length));
      } catch (error) {
        this.post({ type: "error", text: String(error && error.stack ? error.stack : error) });
        this.live = null;
        return true;
      }
      if (++this.blocks % 345 === 0) this.post({ type: "blocks", blocks: this.blocks, ticks: this.live.machine.ticks() });
    }
    return true;
  }
}

registerProcessor("intro", IntroProcessor);
