// The page's sound font: Debian's TimGM6mb with only the presets of the
// song's instruments (intro_facts.h's kGmPrograms), their instruments and
// samples, written by the same synthesizer library that plays it. Its
// sound is the whole font's sample for sample; it is 4 % of its size.
//
//   node trim_sound_font.mjs NODE_MODULES FONT.sf2 intro_facts.h OUT.sf2
import fs from "node:fs";
import path from "node:path";

const [modules, fontPath, factsPath, out] = process.argv.slice(2);
const { BasicSoundBank, SoundBankLoader } = await import(path.join(modules, "spessasynth_core", "dist", "index.js"));

const facts = fs.readFileSync(factsPath, "utf8").match(/kGmPrograms\[\d+\] = \{([\d, ]+)\}/);
if (!facts) throw new Error(`${factsPath} names no kGmPrograms`);
const programs = facts[1].split(",").map(Number);

const file = fs.readFileSync(fontPath);
const bank = SoundBankLoader.fromArrayBuffer(file.buffer.slice(file.byteOffset, file.byteOffset + file.length));
const presets = bank.presets.filter((preset) => preset.bankMSB === 0 && !preset.isGMGSDrum && programs.includes(preset.program));
for (const program of programs)
  if (!presets.some((preset) => preset.program === program)) throw new Error(`${fontPath} has no preset for program ${program}`);

const trimmed = new BasicSoundBank();
trimmed.soundBankInfo = { ...bank.soundBankInfo, comment: `${bank.soundBankInfo.comment ?? ""} (the presets of programs ${programs.join(", ")} alone)`.trim() };
trimmed.addCompletePresets(presets);
fs.mkdirSync(path.dirname(out), { recursive: true });
fs.writeFileSync(out, new Uint8Array(trimmed.writeSF2()));
