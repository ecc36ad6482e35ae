// board.wasm: the board library of the native program, for the page and
// the kit. A board file is read and checked there with the same faults,
// and its block, normal form, closing text and DOS program made there.

const kEncoder = new TextEncoder();
const kDecoder = new TextDecoder();

export async function loadBoardTools(wasm) {
  const { instance } = await WebAssembly.instantiate(wasm, {
    env: { emscripten_notify_memory_growth() {} },
    wasi_snapshot_preview1: {
      fd_write: () => 0,
      fd_close: () => 0,
      fd_seek: () => 70,
      proc_exit(code) {
        throw new Error(`the board module exited with ${code}`);
      },
      environ_sizes_get: () => 0,
      environ_get: () => 0,
      clock_time_get: () => 0,
    },
  });
  const exports = instance.exports;
  if (exports._initialize) exports._initialize();
  const put = (slot, bytes) => {
    const at = exports.web_input(slot, bytes.length);
    new Uint8Array(exports.memory.buffer, at, bytes.length).set(bytes);
  };
  const output = (size) => new Uint8Array(exports.memory.buffer, exports.web_output(), Math.max(size, 0)).slice();
  const made = (size) => {
    if (size < 0) throw new Error("no board has been read");
    return output(size);
  };

  return {
    // The board's faults, as the native program lists them; none when the
    // board is good, and then its files can be made. `file` is its text,
    // its bytes, or { size } of a file too large to read.
    read(file, name) {
      put(1, kEncoder.encode(name));
      if (file instanceof Uint8Array || typeof file === "string") {
        put(0, typeof file === "string" ? kEncoder.encode(file) : file);
        exports.web_board_read();
      } else {
        exports.web_board_refuse_size(file.size);
      }
      const faults = [];
      for (const row of kDecoder.decode(output(exports.web_output_size())).split("\n")) {
        if (!row) continue;
        const [line, column, ...rest] = row.split("\t");
        faults.push({ line: Number(line), column: Number(column), text: rest.join("\t") });
      }
      return faults;
    },
    block: () => made(exports.web_board_block()),
    normalForm: () => kDecoder.decode(made(exports.web_board_normal())),
    closingText: () => made(exports.web_board_closing(0)),
    // The ANSI screen; its SAUCE record dated CCYYMMDD.
    closingAnsi(date) {
      put(1, kEncoder.encode(date));
      return made(exports.web_board_closing(1));
    },
    // The DOS program for the board, from the built one.
    dosProgram(program) {
      put(2, new Uint8Array(program));
      const size = exports.web_board_com();
      if (size < 0) throw new Error(kDecoder.decode(output(exports.web_output_size())) || "no board has been read");
      return output(size);
    },
    builtinBoard: () => kDecoder.decode(output(exports.web_board_builtin())),
    // The module's own calls, for the kit's (kit_board.js).
    module: { exports, put, output, made },
  };
}
