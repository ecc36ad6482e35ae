// Puts the SoundFont synthesizer from npm into the site as a plain ES
// module that a page and an audio worklet can import by relative URL
// (neither resolves a bare package name): synth.js.
import fs from "node:fs";
import path from "node:path";

const [modules, site] = process.argv.slice(2);
const read = (name) => fs.readFileSync(path.join(modules, name, "dist", "index.js"), "utf8");
const dropSourceMap = (text) => text.replace(/\n\/\/# sourceMappingURL=.*\s*$/, "\n");

// The page's sound font is SF2: no sample in it is compressed, so the
// Vorbis decoder (a WebAssembly module that stb-vorbis instantiates as soon
// as it is imported, in the audio thread) is left out for a stand-in that
// says so if it is ever asked.
const kNoVorbis = `const StbVorbis = {
  ready: Promise.resolve(),
  decode() {
    throw new Error("this page reads SF2 sound fonts, whose samples are not compressed");
  },
};`;

const synth = dropSourceMap(read("spessasynth_core"));
const imports = synth.match(/^import .* from "stb-vorbis";$/gm) || [];
if (imports.length !== 1 || !/^import \{ StbVorbis \} from "stb-vorbis";$/m.test(synth))
  throw new Error(`spessasynth_core imports stb-vorbis otherwise than once as { StbVorbis }`);
fs.mkdirSync(site, { recursive: true });
fs.writeFileSync(path.join(site, "synth.js"), synth.replace(/^import \{ StbVorbis \} from "stb-vorbis";$/m, kNoVorbis));
