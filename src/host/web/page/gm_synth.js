// The General MIDI synthesizer of the page: spessasynth_core, a SoundFont
// synthesizer, with the sound font the page fetched. The machine's sound
// engine hands it whole MIDI messages and asks it for sound at the same
// sample positions as FluidSynth natively (web_midi_message and
// web_midi_render in js_imports.h).
import { SoundBankLoader, SpessaSynthProcessor } from "./synth.js";

const kMaxBlock = 512; // the engine renders at most this many frames at once

// Brings this synthesizer with TimGM6mb to the loudness of FluidSynth with
// FluidR3_GM natively, so that the engine's mix levels hold: over one whole
// period of the song (9,800 frames) the page's full mix then has the native
// mix's RMS level.
export const kGmLevel = 0.59;

export async function makeGmSynth(sampleRate, soundFont) {
  const synth = new SpessaSynthProcessor(sampleRate, {
    maxBufferSize: kMaxBlock,
    effectsEnabled: true,
    eventsEnabled: false,
  });
  await synth.processorInitialized;
  synth.soundBankManager.addSoundBank(SoundBankLoader.fromArrayBuffer(soundFont), "main");
  let left = new Float32Array(kMaxBlock);
  let right = new Float32Array(kMaxBlock);
  return {
    message(bytes) {
      synth.processMessage(bytes);
    },
    // Adds the next frames into the two channels (views of the machine's memory).
    render(outLeft, outRight) {
      for (let done = 0; done < outLeft.length; ) {
        const count = Math.min(kMaxBlock, outLeft.length - done);
        left.fill(0, 0, count);
        right.fill(0, 0, count);
        synth.process(left, right, 0, count);
        for (let i = 0; i < count; ++i) {
          outLeft[done + i] += left[i] * kGmLevel;
          outRight[done + i] += right[i] * kGmLevel;
        }
        done += count;
      }
    },
  };
}
