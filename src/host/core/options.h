// The command line of stormharbour: one record, parsed and checked here,
// with every default in it. The OPL cores and the MIDI targets come from
// their tables in host/sound/.
#pragma once

#include <optional>
#include <string>

namespace host {

struct Options {
  bool help = false;
  bool list_midi_ports = false;  // --midi list
  bool headless = false;
  std::optional<long> frames;  // --frames, or --seconds times 50
  std::string screenshot;      // PNG of the last frame
  std::string memory_dump;     // planes and collision map after the last frame

  // Sound and its captures.
  std::string wav;           // mixed sound of the run
  std::string midi_capture;  // what the MPU-401 received, as a Standard MIDI File
  std::string opl_capture;   // every OPL2 register write, as a DOSBox raw OPL capture
  std::string vgm_capture;   // every OPL2 register write, as a VGM file with the song's loop
  std::string opl_core;      // a name from sound::opl_cores(); the first by default
  std::string midi_target;   // what sound::find_midi_target() knows; the first by default
  std::string soundfont;     // empty: the system's General MIDI sound font
  bool no_sound = false;

  // The window.
  int scale = 0;  // 0: the largest whole factor that fits the desktop
  bool fullscreen = false;
  std::string video;  // .mp4 (plays everywhere), .mkv (lossless) or .gif
  int video_scale = 0;  // how many times the video enlarges the picture; 0: the format's own
  bool stats = false;  // frames, ticks and processor time at the end

  Options();
};

// Parses the arguments; on a bad one, returns nothing and sets `error` to a
// one-line message.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

std::string usage_text();

}  // namespace host
