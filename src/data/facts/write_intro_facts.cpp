// Writes intro_facts.h: what the host needs to know of the intro (the
// song's period and lead channels, the sizes of the memory a test build
// dumps), taken from the intro's own headers and the song's rules, so that
// host code keeps no copies of them.
#include <cstdio>
#include <string>

#include "data/instruments.h"
#include "pack_output.h"
#include "screen/collision_map.h"
#include "frame/frame_clock.h"
#include "screen/screen_geometry.h"
#include "song_rules.h"

// Builds the whole header in memory and writes it in one step at the end, so a song without a lead
// leaves before the output is touched. Returns 2 for a wrong argument count and 1 for a missing
// lead or a failed write.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_intro_facts OUTPUT\n");
    return 2;
  }
  const song::SongRules& rules = song::stormharbour_rules();
  const song::TrackRule* lead = nullptr;
  // The loop variable must be a reference, since its address is kept after the loop. There is no
  // break, so if several tracks had the lead part, the last would be taken.
  for (const auto& track : rules.tracks)
    if (track.part == song::kLead) lead = &track;
  if (!lead) {
    std::fprintf(stderr, "write_intro_facts: the song has no lead\n");
    return 1;
  }
  std::string text =
      "// Generated at build time by src/data/facts/write_intro_facts.cpp from the\n"
      "// intro's headers and the song's rules: what the host knows of the intro.\n"
      "#pragma once\n\n"
      "#include <stddef.h>\n#include <stdint.h>\n\n"
      "namespace intro_facts {\n\n";
  text += "// Every track of the built-in song lasts this many ticks.\n";
  text += "inline constexpr uint32_t kSongPeriodTicks = " + std::to_string(rules.length) + ";\n";
  text += "// The MIDI channels the song's lead plays on.\n";
  // The generated array has two entries, taken from the lead's first two voices.
  text += "inline constexpr int kLeadMidiChannels[2] = {" + std::to_string(lead->voices[0].channel) + ", " +
          std::to_string(lead->voices[1].channel) + "};\n";
  text += "// The timer's divisor while the intro runs: a tick every so many machine clocks.\n";
  text += "inline constexpr uint32_t kTimerDivisor = " + std::to_string(kFrameClockDivisor) + ";\n";
  text += "// A video plane's displayed rows, and the collision map with its floor.\n";
  text += "inline constexpr uint16_t kPlaneBytes = " + std::to_string(kScreenBytes) + ";\n";
  // The product is worked out here, so the generated header holds a plain number and needs none of
  // the intro's headers.
  text += "inline constexpr uint16_t kCollisionMapBytes = " + std::to_string(kCollisionMapRows * kBytesPerRow) + ";\n";
  text += "// The General MIDI programs of the song's instruments (the page's sound\n"
          "// font holds these alone).\n";
  text += "inline constexpr uint8_t kGmPrograms[" + std::to_string(kInstrumentCount) + "] = {";
  // The separator goes before each program but the first, which leaves no trailing comma. The loop
  // runs to the same count that was written as the array's size.
  for (int i = 0; i < kInstrumentCount; ++i) text += (i ? ", " : "") + std::to_string(GmProgramTable[i]);
  text += "};\n";
  text += "\n}  // namespace intro_facts\n";
  try {
    // The error message and exit code 1 let the calling build step see that the header was not
    // written.
    pack::write_file_atomically(argv[1], text);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "write_intro_facts: %s\n", error.what());
    return 1;
  }
  return 0;
}
