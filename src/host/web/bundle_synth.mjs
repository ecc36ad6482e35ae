// Puts the SoundFont synthesizer from npm into the site as two plain ES
// modules that a page and an audio worklet can import by relative URL
// (neither resolves a bare package name): synth.js and stb-vorbis.js.
import fs from "node:fs";
import path from "node:path";

const [modules, site] = process.argv.slice(2);
const read = (name) => fs.readFileSync(path.join(modules, name, "dist", "index.js"), "utf8");
const dropSourceMap = (text) => text.replace(/\n\/\/# sourceMappingURL=.*\s*$/, "\n");

const synth = dropSourceMap(read("spessasynth_core"));
const imports = synth.match(/^import .* from "stb-vorbis";$/gm) || [];
if (imports.length !== 1) throw new Error(`spessasynth_core imports stb-vorbis ${imports.length} times, expected once`);
fs.mkdirSync(site, { recursive: true });
fs.writeFileSync(path.join(site, "synth.js"), synth.replace(/from "stb-vorbis";$/m, 'from "./stb-vorbis.js";'));
fs.writeFileSync(path.join(site, "stb-vorbis.js"), dropSourceMap(read("stb-vorbis")));
