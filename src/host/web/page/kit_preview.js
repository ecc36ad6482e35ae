// The kit's live preview: the intro with the board being edited, restarted
// from frame 1 with each good version of it. Silent, its machine runs here
// on the page's clock; with sound (once the visitor has asked for it) it
// runs in the audio worklet, as the intro page's does, and each picture is
// shown when its sound is heard. The canvas says what it shows:
// data-frame, data-runs (runs started), data-shown-run (the run of the
// picture shown), data-change-ms (from the change that started the run
// to its first picture) and, with sound, data-sound (what plays it).
import { fetchBytes } from "./fetch_bytes.js";
import { LiveRun } from "./live_run.js";
import { loadMachine } from "./machine.js";

const kRate = 44100;
const kSoundFont = "gm-instruments.sf2";
const kWorklet = "intro_worklet.js";
const kGmWorklet = "intro_gm_worklet.js";

export class Preview {
  // `module`: the compiled intro.wasm (a promise of it).
  constructor(canvas, module, say) {
    this.canvas = canvas;
    this.module = module;
    this.say = say;
    this.context2d = canvas.getContext("2d");
    this.image = null;
    this.colours = new Uint32Array(16);
    this.runs = 0;
    this.block = null;
    this.changedAt = 0;
    this.drawnFrame = 0; // of the current run; 0 before its first picture
    this.pending = null; // a picture converted, not yet on the canvas
    this.silent = null; // { machine, live, begun, rendered }
    this.audio = null; // { context, node, queue }
    this.present = this.present.bind(this);
    requestAnimationFrame(this.present);
  }

  get frame() {
    return this.drawnFrame;
  }

  // A new run from frame 1 with `block`; `changedAt` is the change's time.
  async restart(block, changedAt = performance.now()) {
    this.block = block;
    this.changedAt = changedAt;
    this.runs += 1;
    this.drawnFrame = 0;
    this.pending = null;
    this.canvas.dataset.runs = String(this.runs);
    if (this.audio) {
      this.audio.queue = [];
      if (this.audio.ready) this.audio.node.port.postMessage({ type: "restart", block, run: this.runs });
      return;
    }
    const silent = this.silent ?? (this.silent = await this.makeSilent());
    if (this.audio) return;
    silent.machine.installBlock(block);
    silent.run = this.runs;
    silent.live = new LiveRun(silent.machine);
    silent.live.start();
    silent.begun = performance.now();
    silent.rendered = 0;
    this.step();
  }

  async makeSilent() {
    const silent = { live: null, run: 0, begun: 0, rendered: 0, timer: 0 };
    silent.machine = await loadMachine(await this.module, {
      picture: (pixels, palette) => this.convert(pixels, palette, silent.machine.framesShown(), silent.run),
    });
    silent.machine.hasMidi = false;
    silent.left = new Float32Array(256);
    silent.right = new Float32Array(256);
    return silent;
  }

  // The page's clock stands in for the sound card's: the machine's time
  // runs as the page's does.
  step() {
    const silent = this.silent;
    clearTimeout(silent.timer);
    if (!silent.live || this.audio) return;
    const due = Math.min(((performance.now() - silent.begun) / 1000) * kRate, silent.rendered + kRate / 5);
    while (silent.rendered + silent.left.length <= due) {
      silent.live.render(silent.left, silent.right);
      silent.rendered += silent.left.length;
    }
    if (!silent.machine.stoppedFor) silent.timer = setTimeout(() => this.step(), 4);
  }

  // A picture into canvas colours at once (the pixels are the module's
  // memory), drawn at the next display frame.
  convert(pixels, palette, frame, run) {
    if (run !== this.runs) return;
    if (!this.image || this.image.width * this.image.height !== pixels.length) {
      this.image = this.context2d.createImageData(this.canvas.width, this.canvas.height);
    }
    for (let i = 0; i < 16; ++i)
      this.colours[i] = (255 << 24) | (palette[3 * i + 2] << 16) | (palette[3 * i + 1] << 8) | palette[3 * i];
    const rgba = new Uint32Array(this.image.data.buffer);
    for (let i = 0; i < pixels.length; ++i) rgba[i] = this.colours[pixels[i]];
    this.pending = { frame, run };
  }

  present() {
    if (this.audio && this.audio.queue.length) {
      const heard = this.audio.context.getOutputTimestamp().contextTime ?? Infinity;
      let due = null;
      while (this.audio.queue.length && this.audio.queue[0].at <= heard) due = this.audio.queue.shift();
      if (due) this.convert(due.pixels, due.palette, due.frame, due.run);
    }
    if (this.pending) {
      const { frame } = this.pending;
      this.pending = null;
      this.context2d.putImageData(this.image, 0, 0);
      if (this.drawnFrame === 0) this.canvas.dataset.changeMs = (performance.now() - this.changedAt).toFixed(1);
      this.drawnFrame = frame;
      this.canvas.dataset.frame = String(frame);
      this.canvas.dataset.shownRun = String(this.runs);
    }
    requestAnimationFrame(this.present);
  }

  // A still made elsewhere (the virtual clock's PNG) on the canvas.
  async showStill(png, frame) {
    const picture = await createImageBitmap(new Blob([png], { type: "image/png" }));
    this.context2d.drawImage(picture, 0, 0);
    this.drawnFrame = frame;
    this.canvas.dataset.frame = String(frame);
    this.canvas.dataset.shownRun = String(this.runs);
  }

  get soundOn() {
    return this.audio !== null;
  }

  // The preview with sound, in the audio worklet (intro_worklet.js, the
  // intro page's); called from a click, so that the browser lets the
  // context play. The General MIDI synthesizer (intro_gm_worklet.js and the
  // sound font) joins before the sound starts, as making it takes the audio
  // thread a while; without it the FM part plays alone.
  async startSound() {
    const context = new AudioContext({ sampleRate: kRate, latencyHint: "interactive" });
    const audio = { context, node: null, queue: [], ready: false };
    this.audio = audio;
    if (this.silent) this.silent.live = null;
    try {
      if (context.sampleRate !== kRate) throw new Error(`the audio runs at ${context.sampleRate} Hz, not ${kRate}`);
      const soundFontBytes = fetchBytes(kSoundFont);
      soundFontBytes.catch(() => {});
      const [module] = await Promise.all([this.module, context.audioWorklet.addModule(kWorklet)]);
      const node = new AudioWorkletNode(context, "intro", { numberOfInputs: 0, outputChannelCount: [2] });
      audio.node = node;
      node.connect(context.destination);
      let joined = null;
      const ready = new Promise((resolve, reject) => {
        node.port.onmessage = ({ data }) => {
          if (data.type === "ready") resolve();
          else if (data.type === "picture" && data.run === this.runs) audio.queue.push(data);
          else if (data.type === "gm-joined") joined?.resolve();
          else if (data.type === "no-gm") joined?.reject(new Error(data.text));
          else if (data.type === "error") reject(new Error(data.text));
        };
      });
      // The run with sound is a run of its own, from frame 1.
      this.runs += 1;
      this.canvas.dataset.runs = String(this.runs);
      const run = this.runs;
      node.port.postMessage({ type: "start", wasm: module, block: this.block, midi: true, run });
      await ready;
      try {
        const soundFont = await soundFontBytes;
        await context.audioWorklet.addModule(kGmWorklet);
        await new Promise((resolve, reject) => {
          joined = { resolve, reject };
          node.port.postMessage({ type: "gm", soundFont }, [soundFont]);
        });
        this.canvas.dataset.sound = "fm and general midi";
      } catch (error) {
        this.canvas.dataset.sound = "fm";
        this.say(`No General MIDI sound (${error.message}): the preview has the FM sound alone.`);
      }
      audio.ready = true;
      this.drawnFrame = 0;
      this.changedAt = performance.now();
      // A change while the sound was being made ready: its run.
      if (run !== this.runs) node.port.postMessage({ type: "restart", block: this.block, run: this.runs });
      await context.resume();
    } catch (error) {
      this.say(`No sound (${error.message}): the preview stays silent.`);
      await this.stopSound();
    }
  }

  async stopSound() {
    const audio = this.audio;
    if (!audio) return;
    this.audio = null;
    delete this.canvas.dataset.sound;
    audio.context.close().catch(() => {});
    if (this.block) await this.restart(this.block);
  }
}
