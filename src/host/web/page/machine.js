// The emulated PC in WebAssembly, for the page and for its audio worklet:
// instantiates intro.wasm with the imports it needs (js_imports.h) and
// drives its pauses. The foreground pauses at a frame wait by unwinding its
// stack into the module's pause area (Binaryen's Asyncify transformation)
// and resumes by rewinding into the same call.

const kTextDecoder = typeof TextDecoder === "function" ? new TextDecoder() : null;

function utf8(bytes) {
  if (kTextDecoder) return kTextDecoder.decode(bytes);
  // Audio worklets have no TextDecoder.
  let text = "";
  for (let i = 0; i < bytes.length; ) {
    const b = bytes[i++];
    let code = b;
    if (b >= 0xf0) code = ((b & 7) << 18) | ((bytes[i++] & 63) << 12) | ((bytes[i++] & 63) << 6) | (bytes[i++] & 63);
    else if (b >= 0xe0) code = ((b & 15) << 12) | ((bytes[i++] & 63) << 6) | (bytes[i++] & 63);
    else if (b >= 0xc0) code = ((b & 31) << 6) | (bytes[i++] & 63);
    text += String.fromCodePoint(code);
  }
  return text;
}

// hooks: picture(pixels, palette), console(text), stopped(programEnded),
// midiMessage(bytes), midiRender(left, right); each optional.
export async function loadMachine(wasm, hooks = {}) {
  let exports = null;
  let state = "idle"; // running, unwinding, paused, rewinding, stopped
  const memory = () => exports.memory.buffer;
  const bytes = (ptr, length) => new Uint8Array(memory(), ptr, length);

  const env = {
    web_pause() {
      if (state === "rewinding") {
        exports.asyncify_stop_rewind();
        state = "running";
        return;
      }
      // The area's first two words: where the saved stack goes next, and its end.
      const area = exports.web_pause_area();
      new Uint32Array(memory(), area, 2).set([area + 8, area + exports.web_pause_area_size()]);
      exports.asyncify_start_unwind(area);
      state = "unwinding";
    },
    web_picture(pixels, palette) {
      if (hooks.picture) hooks.picture(bytes(pixels, screenBytes), bytes(palette, 16 * 3));
    },
    web_console(text, length) {
      if (hooks.console) hooks.console(utf8(bytes(text, length)));
    },
    web_stopped(programEnded) {
      stoppedFor = programEnded ? "ended" : "stopped";
      if (hooks.stopped) hooks.stopped(programEnded !== 0);
    },
    web_midi_message(ptr, length) {
      if (hooks.midiMessage) hooks.midiMessage(bytes(ptr, length).slice());
    },
    web_midi_render(left, right, frames) {
      if (hooks.midiRender)
        hooks.midiRender(new Float32Array(memory(), left, frames), new Float32Array(memory(), right, frames));
    },
    emscripten_notify_memory_growth() {},
    setTempRet0() {},
  };
  const wasi = {
    clock_time_get(id, precision, out) {
      new BigInt64Array(memory(), out, 1)[0] = BigInt(Date.now()) * 1000000n;
      return 0;
    },
    environ_sizes_get(count, size) {
      new Uint32Array(memory(), count, 1)[0] = 0;
      new Uint32Array(memory(), size, 1)[0] = 0;
      return 0;
    },
    environ_get() {
      return 0;
    },
    // What the C++ side prints (the host's one-line messages) goes to the
    // browser's console.
    fd_write(fd, iovs, count, written) {
      const vectors = new Uint32Array(memory(), iovs, 2 * count);
      let text = "";
      let total = 0;
      for (let i = 0; i < count; ++i) {
        text += utf8(bytes(vectors[2 * i], vectors[2 * i + 1]));
        total += vectors[2 * i + 1];
      }
      if (text.trim()) console.warn(text.trimEnd());
      new Uint32Array(memory(), written, 1)[0] = total;
      return 0;
    },
    fd_close() {
      return 0;
    },
    fd_seek() {
      return 70; // ESPIPE: there are no files
    },
    proc_exit(code) {
      throw new Error(`the machine's C library exited with ${code}`);
    },
  };
  let stoppedFor = "";

  const result = await WebAssembly.instantiate(wasm, { env, wasi_snapshot_preview1: wasi });
  exports = (result.instance || result).exports;
  exports._initialize();
  // Where the C stack begins: a run left paused at a frame wait keeps its
  // frames there, and a new run gives them up.
  const stackBase = exports.stackSave();
  const screen = { width: exports.web_screen_width(), height: exports.web_screen_height() };
  const screenBytes = screen.width * screen.height;
  // A file the module made: a copy of its bytes.
  const file = (pointer, size) => bytes(pointer, size).slice();

  return {
    exports,
    memory,
    bytes,
    // Every run from now on starts with this board's block (board.wasm's).
    installBlock(block) {
      if (block.length !== exports.web_block_size()) throw new Error("the board's block is not this module's size");
      bytes(exports.web_block_area(), block.length).set(block);
      if (!exports.web_install_block()) throw new Error("the board's block did not go into the program");
    },
    // Each call starts a new run (the kit restarts its preview so): a run
    // paused or stopped before is left where it is, never resumed.
    configure({ live = false, frames = 0, key = false, sound = false, midi = true }) {
      if (state !== "idle") exports.stackRestore(stackBase);
      state = "idle";
      stoppedFor = "";
      exports.web_configure(live ? 1 : 0, frames, key ? 1 : 0, sound ? 1 : 0, midi ? 1 : 0);
    },
    // Runs the foreground until it pauses (or starts it). Returns false once
    // the run has stopped for good.
    run() {
      if (state === "stopped") return false;
      if (state === "paused") {
        // Rewinding reads the saved stack back from where unwinding left it.
        exports.asyncify_start_rewind(exports.web_pause_area());
        state = "rewinding";
      } else {
        state = "running";
      }
      exports.web_run();
      if (state !== "unwinding") throw new Error("the program returned from its entry");
      exports.asyncify_stop_unwind();
      state = stoppedFor ? "stopped" : "paused";
      return state !== "stopped";
    },
    get stoppedFor() {
      return stoppedFor;
    },
    renderSound(frames) {
      return new Int16Array(memory(), exports.web_render_sound(frames), 2 * frames);
    },
    screen,
    pressKey(scanCode, character) {
      return exports.web_press_key(scanCode, character) !== 0;
    },
    // A key by its KeyboardEvent.code, through the module's one key table;
    // false for a key a PC keyboard lacks.
    pressCode(code, shift) {
      const buffer = bytes(exports.web_key_code(), exports.web_key_code_size());
      buffer.fill(0);
      for (let i = 0; i < code.length && i < buffer.length - 1; ++i) buffer[i] = code.charCodeAt(i) & 0x7f;
      return exports.web_press_code(shift ? 1 : 0) !== 0;
    },
    ticks: () => exports.web_ticks(),
    framesShown: () => exports.web_frames_shown(),
    // The still and sound modes' files, made by the module's own writers.
    picturePng() {
      const size = exports.web_picture_png_size();
      return file(exports.web_picture_png(), size);
    },
    soundWav() {
      const size = exports.web_sound_wav_size();
      return file(exports.web_sound_wav(), size);
    },
    // Any picture as the same PNG file.
    encodePng(pixels, palette) {
      bytes(exports.web_png_pixels(), screenBytes).set(pixels);
      bytes(exports.web_png_palette(), 16 * 3).set(palette);
      const size = exports.web_encode_png();
      return file(exports.web_encoded_png(), size);
    },
  };
}
