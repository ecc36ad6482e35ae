// Added to the audio worklet once the visitor's intro is playing: the
// General MIDI synthesizer (synth.js, which the page does not load before
// the click), for the processor in worklet.js, which shares this scope.
import { makeGmSynth } from "./gm_synth.js";

globalThis.makeGmSynth = makeGmSynth;
