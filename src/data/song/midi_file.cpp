/*
 * Builds a single MIDI track from notes given in playing order: tempo and start-up programs first,
 * then the notes, and finally the note-offs still owed at the end tick.
 */
#include "midi_file.h"

#include <array>
#include <optional>

#include "data/instruments.h"
#include "formats/smf.h"

namespace song {

namespace {

constexpr uint16_t kTicksPerQuarter = 40;
// At 40 ticks to the quarter, one tick lasts 20 ms.
constexpr uint32_t kMicrosecondsPerQuarter = 800000;

}  // namespace

std::vector<uint8_t> midi_file(const std::vector<PlayedNote>& notes, uint32_t end_tick) {
  smf::Track track;
  track.put_tempo(0, kMicrosecondsPerQuarter);
  for (uint8_t channel = 0; channel < kStartupChannels; ++channel)
    track.put(0, {static_cast<uint8_t>(0xC0 | channel), GmProgramTable[channel]});
  // Holds the note sounding on each channel, so a channel plays one at a time.
  std::array<std::optional<uint8_t>, 16> sounding;
  for (const PlayedNote& note : notes) {
    const uint8_t channel = note.channel & 0x0F;
    // The note-off comes before the new note-on, or repeating a pitch would silence the new note.
    if (sounding[channel]) track.put(note.tick, {static_cast<uint8_t>(0x80 | channel), *sounding[channel], 0});
    // Instruments count from 1; a number outside the table keeps the channel's current program.
    if (note.instrument >= 1 && note.instrument <= kInstrumentCount)
      track.put(note.tick, {static_cast<uint8_t>(0xC0 | channel), GmProgramTable[note.instrument - 1u]});
    track.put(note.tick, {static_cast<uint8_t>(0x90 | channel), note.note, 127});
    sounding[channel] = note.note;
  }
  for (uint8_t channel = 0; channel < sounding.size(); ++channel)
    if (sounding[channel]) track.put(end_tick, {static_cast<uint8_t>(0x80 | channel), *sounding[channel], 0});
  track.end(end_tick);
  return smf::file(kTicksPerQuarter, track);
}

}  // namespace song
