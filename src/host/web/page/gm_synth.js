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
export const kGmLevel = 0.66;

export async function makeGmSynth(sampleRate, soundFont, decodedBank = null) {
  const synth = new SpessaSynthProcessor(sampleRate, {
    maxBufferSize: kMaxBlock,
    effectsEnabled: true,
    eventsEnabled: false,
  });
  await synth.processorInitialized;
  let bank = decodedBank;
  if (!bank) {
    bank = SoundBankLoader.fromArrayBuffer(soundFont);
    // Every sample decoded now, not at its first note in the audio thread.
    for (const sample of bank.samples) sample.getAudioData();
  }
  synth.soundBankManager.addSoundBank(bank, "main");
  const left = new Float32Array(kMaxBlock);
  const right = new Float32Array(kMaxBlock);
  // The FM chip's pitch per pitch class, as a MIDI Tuning Standard octave
  // tuning (one byte a pitch class, 64 for none) on all 16 channels, and the
  // lead's channel volume. A reset takes both away, so they are given again
  // after one.
  let tuning = null;
  let volumes = [];
  const apply = () => {
    if (tuning) synth.systemExclusive(tuning);
    for (const message of volumes) synth.processMessage(message);
  };
  return {
    // Another synthesizer with the same sound font, already read.
    twin: () => makeGmSynth(sampleRate, null, bank),
    // The machine's synthSettings(): cents C to B, the lead's channels and volume.
    setUp({ cents, leadChannels, leadVolume }) {
      const steps = cents.map((c) => Math.max(0, Math.min(127, 64 + Math.round(c))));
      tuning = new Uint8Array([0x7f, 0x7f, 0x08, 0x08, 0x03, 0x7f, 0x7f, ...steps, 0xf7]);
      volumes = leadChannels.map((channel) => new Uint8Array([0xb0 + channel, 7, leadVolume]));
      apply();
    },
    message(bytes) {
      synth.processMessage(bytes);
      const resets = bytes[0] >= 0xf0 || ((bytes[0] & 0xf0) === 0xb0 && bytes[1] === 121);
      if (resets) apply();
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
