// The command line of stormharbour: one record, parsed and checked here,
// with every default in it. The options come from tables: the switches and
// numbers of this file, the outputs of a backend's OutputKind table
// (output_kind.h), the OPL cores and MIDI targets of its sound tables
// (host/sound/sound_tables.h); --help is made from the same tables.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/sound/sound_tables.h"

namespace host {

struct OutputKind;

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
  std::string opl_core;      // a core's name from the sound tables; empty: the first
  std::string midi_target;   // what the MIDI targets' table knows; empty: the first
  std::string soundfont;     // empty: the system's General MIDI sound font
  bool no_sound = false;

  // The window.
  int scale = 0;  // 0: the largest whole factor that fits the desktop
  bool fullscreen = false;
  std::string video;    // .mp4 (plays everywhere), .mkv (lossless) or .gif
  int video_scale = 0;  // how many times the video enlarges the picture; 0: the format's own
  bool stats = false;   // frames, ticks and processor time at the end
};

// Parses the arguments against the tables; on a bad one, returns nothing
// and sets `error` to a one-line message.
std::optional<Options> parse_options(int argc, char** argv, const sound::SoundTables& sound,
                                     std::span<const OutputKind> outputs, std::string& error);

std::string usage_text(const sound::SoundTables& sound, std::span<const OutputKind> outputs);

// Every option's name ("--scale", ...), in --help's order.
std::vector<std::string> option_names(std::span<const OutputKind> outputs);

}  // namespace host
