// The General MIDI synthesizer of the page: spessasynth_core, a SoundFont
// synthesizer, with the sound font the page fetched. The machine's sound
// engine hands it whole MIDI messages (its settings among them, from the
// module) and asks it for sound at the same sample positions as FluidSynth
// natively (web_midi_message and web_midi_render in js_imports.h); the
// module brings the sound to the mix's level.
import { SoundBankLoader, SpessaSynthProcessor } from "./synth.js";

const kMaxBlock = 512; // the engine renders at most this many frames at once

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
  return {
    // Another synthesizer with the same sound font, already read.
    twin: () => makeGmSynth(sampleRate, null, bank),
    message(bytes) {
      if (bytes[0] === 0xf0) synth.systemExclusive(bytes.subarray(1));
      else synth.processMessage(bytes);
    },
    // The next frames, into the two channels (views of the module's memory).
    render(outLeft, outRight) {
      for (let done = 0; done < outLeft.length; ) {
        const count = Math.min(kMaxBlock, outLeft.length - done);
        left.fill(0, 0, count);
        right.fill(0, 0, count);
        synth.process(left, right, 0, count);
        outLeft.set(left.subarray(0, count), done);
        outRight.set(right.subarray(0, count), done);
        done += count;
      }
    },
  };
}
