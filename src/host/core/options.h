// What a run is asked for: one record with every default in it. The native
// program fills it from its command line (host/native/command_line.h); a
// page sets what it offers.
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

  // Boards (host/board/).
  std::string board;        // the board file every run shows; empty: the built-in board
  std::string write_board;  // write the board as a board file
  std::string make_com;     // write the DOS program for the board
  std::string make_site;    // write the web page for the board into this folder
};

}  // namespace host
