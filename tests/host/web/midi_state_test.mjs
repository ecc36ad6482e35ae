// What a General MIDI synthesizer that joins the live intro late is told
// first (src/host/web/page/midi_state.js): the settings, then each
// channel's program, controllers and bend as the messages left them.
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const kSource = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
const { MidiState } = await import(path.join(kSource, "src/host/web/page/midi_state.js"));

const bytes = (...values) => Uint8Array.from(values);
const replayed = (...messages) => {
  const state = new MidiState();
  for (const message of messages) state.note(bytes(...message));
  return state.replay().map((message) => [...message]);
};

test("settings first, then each channel's last program, controllers and bend; no notes", () => {
  const tuning = [0xf0, 0x7f, 0x7f, 0x08, 0x02, 0x00, 0xf7];
  assert.deepEqual(
    replayed(tuning, [0xc6, 11], [0xc6, 12], [0xb6, 7, 100], [0xb6, 10, 30], [0xb6, 7, 90], [0x96, 60, 100],
      [0x86, 60, 0], [0xe3, 0, 0x48], [0xb3, 7, 127]),
    [tuning, [0xb3, 7, 127], [0xe3, 0, 0x48], [0xc6, 12], [0xb6, 7, 90], [0xb6, 10, 30]],
  );
});

test("a reset of all controllers forgets them; the channel-mode messages are not kept", () => {
  assert.deepEqual(replayed([0xc2, 0], [0xb2, 7, 80], [0xb2, 121, 0], [0xb2, 11, 50], [0xb2, 123, 0]), [
    [0xc2, 0],
    [0xb2, 11, 50],
  ]);
});

test("a system reset forgets everything before it, the settings too", () => {
  const setting = [0xf0, 0x41, 0x10, 0xf7];
  assert.deepEqual(replayed(setting, [0xc1, 117], [0xff], setting, [0xc4, 32]), [setting, [0xc4, 32]]);
});
