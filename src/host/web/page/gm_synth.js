// The General MIDI synthesizer of the page: spessasynth_core, a SoundFont
// synthesizer, with the sound font the page fetched. The machine's sound
// engine hands it whole MIDI messages (its settings among them, from the
// module) and asks it for sound at the same sample positions as FluidSynth
// natively (web_midi_message and web_midi_render in js_imports.h); the
// module brings the sound to the mix's level.
import { SoundBankLoader, SpessaSynthProcessor } from "./synth.js";

const kMaxBlock = 512; // the engine renders at most this many frames at once
const kSamplesAStep = 8;

// Makes the synthesizer in steps, each a small part of the work, so that
// the audio thread can take one between two blocks of sound: the generator
// yields between them (a promise when the next step must wait for it) and
// returns the synthesizer.
export function* gmSynthSteps(sampleRate, soundFont) {
  const synth = new SpessaSynthProcessor(sampleRate, {
    maxBufferSize: kMaxBlock,
    effectsEnabled: true,
    eventsEnabled: false,
  });
  yield synth.processorInitialized;
  const bank = SoundBankLoader.fromArrayBuffer(soundFont);
  yield;
  // Every sample decoded now, not at its first note.
  for (let i = 0; i < bank.samples.length; ++i) {
    bank.samples[i].getAudioData();
    if (i % kSamplesAStep === kSamplesAStep - 1) yield;
  }
  synth.soundBankManager.addSoundBank(bank, "main");
  const left = new Float32Array(kMaxBlock);
  const right = new Float32Array(kMaxBlock);
  return {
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

// The synthesizer at once, for the deterministic modes.
export async function makeGmSynth(sampleRate, soundFont) {
  const steps = gmSynthSteps(sampleRate, soundFont);
  for (;;) {
    const step = steps.next();
    if (step.done) return step.value;
    await step.value;
  }
}
