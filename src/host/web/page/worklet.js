// The audio worklet that runs the machine: the intro's sound is rendered
// here, 128 frames at a time, and the machine's time runs with it (see
// live_run.js). Pictures, the closing text and the end go to the page. The
// General MIDI synthesizer joins later (gm_worklet.js brings its code, the
// page its sound font), while the page holds the sound: it is made, told
// what the messages so far set, and heard from the next note on. A
// "restart" (the kit's preview, after an edit) starts a new run of the same
// machine with another board's block; each picture says its run.
import { LiveRun } from "./live_run.js";
import { loadMachine } from "./machine.js";
import { MidiState } from "./midi_state.js";

class IntroProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.live = null;
    this.blocks = 0;
    this.synth = null;
    this.midi = new MidiState();
    this.run = 0;
    this.port.onmessage = (event) => this.receive(event.data).catch((error) => this.post({ type: "error", text: String(error) }));
  }

  post(message, transfer = []) {
    this.port.postMessage(message, transfer);
  }

  async receive(message) {
    if (message.type === "start") {
      this.run = message.run ?? 0;
      const machine = await loadMachine(message.wasm, {
        picture: (pixels, palette) => {
          const copy = pixels.slice();
          // The frame follows the tick of the block just rendered: it is
          // seen when the block's end is heard.
          const at = this.live ? currentTime + 128 / sampleRate : 0;
          this.post({ type: "picture", pixels: copy, palette: palette.slice(), frame: machine.framesShown(), at, run: this.run }, [copy.buffer]);
        },
        console: (text) => this.post({ type: "console", text }),
        stopped: (programEnded) => this.post({ type: "stopped", programEnded }),
        midiMessage: (bytes) => {
          this.midi.note(bytes);
          if (this.synth) this.synth.message(bytes);
        },
        midiRender: (left, right) => this.synth && this.synth.render(left, right),
      });
      if (message.block) machine.installBlock(message.block);
      machine.hasMidi = message.midi;
      await this.warmUp(message.wasm, message.block);
      this.live = new LiveRun(machine);
      this.live.start();
      this.post({ type: "ready" });
    } else if (message.type === "gm") {
      if (typeof globalThis.makeGmSynth !== "function") throw new Error("the synthesizer's code is not in the worklet");
      let synth;
      try {
        synth = await globalThis.makeGmSynth(sampleRate, message.soundFont);
      } catch (error) {
        this.post({ type: "no-gm", text: String(error) });
        return;
      }
      for (const bytes of this.midi.replay()) synth.message(bytes);
      this.synth = synth;
      this.post({ type: "gm-joined" });
    } else if (message.type === "restart" && this.live) {
      const { machine } = this.live;
      this.live = null;
      // The notes of the run before end with it: all sound off and the
      // controllers reset on every channel.
      for (let channel = 0; this.synth && channel < 16; ++channel) {
        this.synth.message(Uint8Array.of(0xb0 | channel, 120, 0));
        this.synth.message(Uint8Array.of(0xb0 | channel, 121, 0));
      }
      this.midi.reset();
      if (message.block) machine.installBlock(message.block);
      this.run = message.run;
      this.live = new LiveRun(machine);
      this.live.start();
    } else if (message.type === "key" && this.live) {
      this.live.machine.pressCode(message.code, message.shift);
    }
  }

  // Before the sound starts, a second machine plays the intro's first
  // quarter of a second into nothing, so that the code the audio thread
  // runs is compiled and warm when the real run begins.
  async warmUp(wasm, block) {
    const machine = await loadMachine(wasm, {});
    if (block) machine.installBlock(block);
    machine.hasMidi = false;
    const warm = new LiveRun(machine);
    warm.start();
    const left = new Float32Array(128);
    const right = new Float32Array(128);
    for (let count = 0; count < 86; ++count) warm.render(left, right);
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
