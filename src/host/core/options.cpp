/*
 * Turns the command line into an Options value and writes the help text. parse_options walks argv
 * once: small tables map the plain path and switch options to Options members, while options with
 * a numeric or restricted value have branches of their own. The tables of OPL cores and MIDI
 * targets come from the sound code and feed the defaults, the help and the error messages alike.
 * Rules that join several options are checked after the walk, when their order no longer matters.
 */
#include "host/core/options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <string_view>

#include "host/capture/video_writer.h"
#include "host/sound/midi_target.h"
#include "host/sound/opl_core.h"

namespace host {

namespace {

// The usage text repeats this number as "50 a second" and "50*S"; they change together.
constexpr long kFramesPerSecond = 50;

// Reads a whole decimal number of units and returns it times `per_unit`, or nothing unless the
// result lies between `per_unit` and `limit`. An empty string (end == text), trailing characters
// and numbers too big for a long are refused; errno is cleared first because strtol sets it only
// on failure. Dividing the limit instead of multiplying the value keeps the test from overflowing:
// at 50 a unit and a limit of 100000000, 2000000 passes and 2000001 does not.
std::optional<long> parse_count(const char* text, long per_unit, long limit) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 1 || value > limit / per_unit) return std::nullopt;
  return value * per_unit;
}

// "a, b or c" from a table's names.
template <typename Table>
std::string names_of(const Table& table) {
  std::string names;
  for (size_t i = 0; i < table.size(); ++i) {
    // Of three names, the second follows ", " and the third " or "; two names give "a or b".
    if (i > 0) names += i + 1 == table.size() ? " or " : ", ";
    names += table[i].name;
  }
  return names;
}

// One line a table entry, under its option in --help.
template <typename Table>
std::string table_lines(const Table& table) {
  size_t width = 0;
  for (const auto& entry : table) width = std::max(width, std::string_view(entry.name).size());
  std::string lines;
  for (size_t i = 0; i < table.size(); ++i) {
    const std::string name = table[i].name;
    // `width` is the longest name's length, so the unsigned subtraction cannot wrap, and the
    // longest name still gets two spaces before its description.
    lines += "                         " + name + std::string(width - name.size() + 2, ' ') + table[i].description +
             (i == 0 ? " (default)" : "") + "\n";
  }
  return lines;
}

// The options that only name a file, and those that only switch
// something on.
struct PathOption {
  std::string_view name;
  std::string Options::*field;
};
// A new entry here is parsed with no further code, but its help line in usage_text() is written by
// hand.
constexpr PathOption kPathOptions[] = {
    {"--screenshot", &Options::screenshot},     {"--dump-memory", &Options::memory_dump},
    {"--wav", &Options::wav},                   {"--midi-capture", &Options::midi_capture},
    {"--opl-capture", &Options::opl_capture},   {"--vgm-capture", &Options::vgm_capture},
    {"--soundfont", &Options::soundfont},
};

struct FlagOption {
  std::string_view name;
  bool Options::*field;
};
constexpr FlagOption kFlagOptions[] = {
    {"--headless", &Options::headless},
    {"--no-sound", &Options::no_sound},
    {"--stats", &Options::stats},
    {"--fullscreen", &Options::fullscreen},
};

// The result points into the table itself, or is null when no entry has that exact name.
template <typename Entry, size_t N>
const Entry* find_named(const Entry (&table)[N], std::string_view name) {
  for (const Entry& entry : table)
    if (entry.name == name) return &entry;
  return nullptr;
}

}  // namespace

// The first entry of each table is the default, which is also the one table_lines() marks
// "(default)"; reordering a table changes both. Neither table may be empty.
Options::Options() : opl_core(sound::opl_cores().front().name), midi_target(sound::midi_targets().front().name) {}

std::string usage_text() {
  return std::string() +
         "Usage: stormharbour [options]\n"
         "Runs the StormHarbour BBS intro on an emulated PC, in a window with sound.\n"
         "Any key ends it; closing the window or Ctrl+C ends it the same way.\n"
         "\n"
         "Window:\n"
         "  --scale N            show the picture N times enlarged (default: the\n"
         "                       largest whole factor that fits the desktop)\n"
         "  --fullscreen         start in full screen (Alt+Enter or F11 toggles;\n"
         "                       Ctrl+F5 saves a screenshot)\n"
         "  --no-sound           run silently, without an audio device\n"
         "\n"
         "Headless:\n"
         "  --headless           no window, no audio device: a virtual clock, as fast\n"
         "                       as possible; needs --frames or --seconds\n"
         "  --frames N           run exactly N frames (50 a second), then press a key\n"
         "  --seconds S          the same as --frames 50*S\n"
         "  --screenshot F.png   write the last frame's picture as a 16-colour PNG\n"
         "  --dump-memory FILE   write the four planes and the collision map as the\n"
         "                       last frame left them (the DOS test build's layout)\n"
         "\n"
         "Sound and captures (headless or in the window):\n"
         "  --wav F.wav          write the mixed sound (16-bit stereo PCM)\n"
         "  --midi-capture F.mid write what the MPU-401 received as a Standard MIDI File\n"
         "  --opl-capture F.dro  write every OPL2 register write as a DOSBox raw OPL file\n"
         "  --vgm-capture F.vgm  write every OPL2 register write at its sample as a VGM\n"
         "                       file that loops as the song does\n"
         "  --video F.mp4        record picture and sound through ffmpeg, as a file\n"
         "                       every player takes (H.264 High, 4:2:0, AAC)\n"
         "  --video F.mkv        the same, lossless: H.264 in RGB, FLAC\n"
         "  --video F.gif        the picture alone, its 16 colours exactly\n"
         "  --video-scale N      enlarge the video's picture N times (1 to 8; default:\n"
         "                       2 for MP4, 1 for MKV; a GIF keeps its size)\n"
         "  --opl CORE           the OPL2 emulator core:\n" +
         table_lines(sound::opl_cores()) +
         "  --midi TARGET        where the General MIDI part goes:\n" +
         table_lines(sound::midi_targets()) +
         "  --midi list          print the ALSA sequencer's MIDI ports and exit\n"
         "  --soundfont F.sf2    the sound font for the synth (default: the system's\n"
         "                       General MIDI sound font)\n"
         "\n"
         "  --stats              at the end, print the frames, ticks and processor time\n"
         "                       used on standard error\n"
         "  --help               show this text\n";
}

// On failure returns nothing and leaves a one-line message in `error`; argv[0] is skipped. Parsing
// stops at the first problem, so a half-filled Options never reaches the caller.
std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  Options options;
  // Each option once, and one length: a second one would silently win.
  std::map<std::string_view, std::string_view> given;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Two spellings of one setting share a slot, so "--frames 100 --seconds 2" collides although
    // the arguments differ.
    const std::string_view slot = arg == "--seconds" ? "--frames" : arg == "-h" ? "--help" : arg;
    // emplace() leaves an existing entry alone, so first->second is still the earlier spelling and
    // the message can tell a repeat from a clash. The views stay valid because they point into
    // argv.
    if (const auto [first, fresh] = given.emplace(slot, arg); !fresh) {
      error = first->second == arg ? std::string(arg) + " is given twice"
                                   : std::string(first->second) + " and " + std::string(arg) + " both set the same thing";
      return std::nullopt;
    }
    // Takes the next argument whatever it looks like and advances the loop's own `i`, so that the
    // value is not parsed as an option. Call it once per option.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    // False means that value() has already set `error`; the callers just return.
    auto text_option = [&](std::string& target) {
      const char* text = value();
      if (!text) return false;
      target = text;
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--frames" || arg == "--seconds") {
      const char* text = value();
      if (!text) return std::nullopt;
      // "--seconds 3" becomes 150 frames; from here on nothing distinguishes the two options.
      options.frames = parse_count(text, arg == "--frames" ? 1 : kFramesPerSecond, 100000000);
      if (!options.frames) {
        error = std::string(arg) + " needs a whole number above 0, not '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--scale") {
      const char* text = value();
      if (!text) return std::nullopt;
      const auto scale = parse_count(text, 1, 16);
      if (!scale) {
        error = std::string("--scale needs a whole number from 1 to 16, not '") + text + "'";
        return std::nullopt;
      }
      options.scale = static_cast<int>(*scale);
    } else if (const PathOption* path = find_named(kPathOptions, arg)) {
      if (!text_option(options.*path->field)) return std::nullopt;
    } else if (const FlagOption* flag = find_named(kFlagOptions, arg)) {
      options.*flag->field = true;
    } else if (arg == "--video") {
      if (!text_option(options.video)) return std::nullopt;
      if (!capture::is_video_name(options.video)) {
        error = "--video writes .mp4, .mkv or .gif files, not '" + options.video + "'";
        return std::nullopt;
      }
    } else if (arg == "--video-scale") {
      const char* text = value();
      if (!text) return std::nullopt;
      const auto scale = parse_count(text, 1, 8);
      if (!scale) {
        error = std::string("--video-scale needs a whole number from 1 to 8, not '") + text + "'";
        return std::nullopt;
      }
      options.video_scale = static_cast<int>(*scale);
    } else if (arg == "--opl") {
      if (!text_option(options.opl_core)) return std::nullopt;
      if (!sound::find_opl_core(options.opl_core)) {
        error = "--opl takes " + names_of(sound::opl_cores()) + ", not '" + options.opl_core + "'";
        return std::nullopt;
      }
    } else if (arg == "--midi") {
      if (!text_option(options.midi_target)) return std::nullopt;
      // "list" is tested before the table lookup since it asks for an action and names no target;
      // midi_target goes back to the default so that it always holds a table name.
      if (options.midi_target == "list") {
        options.list_midi_ports = true;
        options.midi_target = sound::midi_targets().front().name;
      } else if (!sound::find_midi_target(options.midi_target)) {
        error = "--midi takes " + names_of(sound::midi_targets()) + " (" + sound::midi_targets().back().description +
                "), not '" + options.midi_target + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + std::string(arg) + "' (see --help)";
      return std::nullopt;
    }
  }
  // --help and --midi list are exempt, as neither needs a run's length.
  if (options.headless && !options.frames && !options.help && !options.list_midi_ports) {
    error = "--headless needs a length: --frames N or --seconds S";
    return std::nullopt;
  }
  // Checked after the loop because --video may follow --video-scale. parse_count() never yields 0,
  // so a nonzero scale means that the option was given.
  if (options.video_scale != 0 && !capture::video_has_sound(options.video)) {
    error = "--video-scale goes with --video F.mp4 or F.mkv";
    return std::nullopt;
  }
  if (!options.headless && options.frames) {
    error = "--frames and --seconds go with --headless";
    return std::nullopt;
  }
  return options;
}

}  // namespace host
