/*
 * Turns the argument list into an Options value and prints the help from the same tables, so an
 * option added to a table is parsed and listed alike. An argument is looked up first among the
 * outputs passed in, then in kOptions, whose kind decides how its value is read and which field it
 * fills. Rules that join several options are checked only once all arguments are read. The first
 * error ends the parse with one message.
 */
#include "host/native/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <string_view>

#include "host/capture/video_writer.h"
#include "host/core/output_kind.h"

namespace host {

namespace {

constexpr long kFramesPerSecond = 50;
// Also bounds --seconds through the division in its table entry: 100000000 / 50 allows at most
// 2000000 seconds, which is again 100000000 frames.
constexpr long kMostFrames = 100000000;

// Where an option's line goes in --help.
enum class Group { kWindow, kHeadless, kOutputs, kSound, kBoard, kOther };

enum class Kind {
  kFlag,    // sets a bool
  kCount,   // a whole number in a range
  kPath,    // a file's name
  kCore,    // a name from the OPL cores' table
  kTarget,  // a name from the MIDI targets' table, or "list"
  kHelp,
};

// One row of the option table. The kind decides which member pointer is read, and the parser
// follows it without a null check: a kFlag row must set flag, a kPath row text. A kCount row may
// leave number null, and its count then becomes the run's length in frames.
struct OptionSpec {
  std::string_view name;
  std::string_view value;  // what --help calls the value; empty for a switch
  Group group;
  std::string_view help;   // '\n' for more lines
  Kind kind;
  bool Options::*flag = nullptr;
  std::string Options::*text = nullptr;
  int Options::*number = nullptr;  // kCount into an int
  // The range applies to the number as typed and per_unit multiplies it afterwards, so messages
  // quote the user's unit. A kCount row that leaves these out accepts only 1.
  long lowest = 1, highest = 1, per_unit = 1;
};

// Rows of one group appear in --help in the order they have here. A '\n' in a help text starts a
// new line under the same column, so the texts are broken by hand.
constexpr OptionSpec kOptions[] = {
    {"--scale", "N", Group::kWindow, "show the picture N times enlarged (default: the\nlargest whole factor that fits the desktop)",
     Kind::kCount, nullptr, nullptr, &Options::scale, 1, 16},
    {"--fullscreen", "", Group::kWindow, "start in full screen (Alt+Enter or F11 toggles;\nCtrl+F5 saves a screenshot)",
     Kind::kFlag, &Options::fullscreen},
    {"--no-sound", "", Group::kWindow, "run silently, without an audio device", Kind::kFlag, &Options::no_sound},
    {"--headless", "", Group::kHeadless, "no window, no audio device: a virtual clock, as fast\nas possible; needs --frames or --seconds",
     Kind::kFlag, &Options::headless},
    {"--frames", "N", Group::kHeadless, "run exactly N frames (50 a second), then press a key", Kind::kCount, nullptr,
     nullptr, nullptr, 1, kMostFrames, 1},
    {"--seconds", "S", Group::kHeadless, "the same as --frames 50*S", Kind::kCount, nullptr, nullptr, nullptr, 1,
     kMostFrames / kFramesPerSecond, kFramesPerSecond},
    {"--video-scale", "N", Group::kOutputs, "enlarge the video's picture N times (1 to 8; default:\n2 for MP4, 1 for MKV; a GIF keeps its size)",
     Kind::kCount, nullptr, nullptr, &Options::video_scale, 1, 8},
    {"--opl", "CORE", Group::kSound, "the OPL2 emulator core:", Kind::kCore, nullptr, &Options::opl_core},
    {"--midi", "TARGET", Group::kSound, "where the General MIDI part goes:", Kind::kTarget, nullptr,
     &Options::midi_target},
    {"--soundfont", "F.sf2", Group::kSound, "the sound font for the synth (default: the system's\nGeneral MIDI sound font)",
     Kind::kPath, nullptr, &Options::soundfont},
    {"--board", "F.board", Group::kBoard, "run the intro for the board in F (window, headless,\nevery output)",
     Kind::kPath, nullptr, &Options::board},
    {"--write-board", "F", Group::kBoard,
     "write the built-in board, or the --board one in normal\nform, as a board file, and end (unless --headless)",
     Kind::kPath, nullptr, &Options::write_board},
    {"--make-com", "F.COM", Group::kBoard, "write the DOS program for the board, and end (unless\n--headless)",
     Kind::kPath, nullptr, &Options::make_com},
    {"--make-site", "DIR", Group::kBoard,
     "write the web page for the board into the folder DIR (new,\nempty or written by --make-site before), and end\n(unless --headless)",
     Kind::kPath, nullptr, &Options::make_site},
    {"--stats", "", Group::kOther, "at the end, print the frames, ticks and processor time\nused on standard error",
     Kind::kFlag, &Options::stats},
    {"--help", "", Group::kOther, "show this text", Kind::kHelp},
};

// The order of the groups in --help and in option_names. A group without a row here would still be
// parsed, but its options would be missing from both. The empty heading sets the last group apart
// by a blank line alone.
constexpr std::pair<Group, std::string_view> kGroups[] = {
    {Group::kWindow, "Window:\n"},
    {Group::kHeadless, "Headless:\n"},
    {Group::kOutputs, "Outputs (headless or in the window):\n"},
    {Group::kSound, "Sound:\n"},
    {Group::kBoard, "Your own board (docs/board-file.md):\n"},
    {Group::kOther, ""},
};

const OptionSpec* find_option(std::string_view name) {
  for (const OptionSpec& option : kOptions)
    if (option.name == name) return &option;
  return nullptr;
}

const OutputKind* find_output(std::span<const OutputKind> outputs, std::string_view name) {
  for (const OutputKind& output : outputs)
    if (name == output.option) return &output;
  return nullptr;
}

// Reads a decimal number and gives nothing for an empty text, trailing characters, a number too
// large for long or one outside the option's range. With the --seconds row "3" gives 3 * 50 = 150,
// while "3s" fails because the end pointer stops at the 's'.
std::optional<long> parse_count(const char* text, const OptionSpec& option) {
  char* end = nullptr;
  // strtol reports overflow only through errno and leaves it alone on success, so an older value
  // must be cleared first.
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < option.lowest || value > option.highest)
    return std::nullopt;
  return value * option.per_unit;
}

// "a, b or c" from a table's names.
template <typename Table>
std::string names_of(const Table& table) {
  std::string names;
  for (size_t i = 0; i < table.size(); ++i) {
    // The last name is joined by "or", the ones between by a comma; a table of one name gives just
    // that name.
    if (i > 0) names += i + 1 == table.size() ? " or " : ", ";
    names += table[i].name;
  }
  return names;
}

// One line a table entry, under its option in --help.
template <typename Table>
std::string table_lines(const Table& table) {
  size_t width = 0;
  // The longest name sets the column of the descriptions: with a width of 8, a name of 5 letters
  // is followed by 8 - 5 + 2 = 5 spaces.
  for (const auto& entry : table) width = std::max(width, std::string_view(entry.name).size());
  std::string lines;
  for (size_t i = 0; i < table.size(); ++i) {
    const std::string name = table[i].name;
    // The first entry is the one marked as the default, so reordering a table changes what --help
    // claims.
    lines += "                         " + name + std::string(width - name.size() + 2, ' ') + table[i].description +
             (i == 0 ? " (default)" : "") + "\n";
  }
  return lines;
}

// "  --name VALUE         help", the help's further lines under its first.
std::string help_line(std::string_view name, std::string_view value, std::string_view help) {
  std::string head = "  " + std::string(name) + (value.empty() ? "" : " " + std::string(value));
  std::string lines;
  constexpr size_t kHelpColumn = 23;
  // At least one space must stay between the head and the help. "  --midi-capture F.mid" has 22
  // characters and just fits before column 23; "  --video F.mp4|.mkv|.gif" has 25 and gets a line
  // of its own.
  if (head.size() + 1 > kHelpColumn) {
    lines = head + "\n";
    head.clear();
  }
  size_t start = 0;
  // The comparison includes the end of the text, so an empty help still yields one line. Without a
  // further '\n', end is the text's size and start moves past it, which ends the loop.
  while (start <= help.size()) {
    const size_t end = std::min(help.find('\n', start), help.size());
    // Pads the head on the first pass; later passes start from an empty head, so the same call
    // makes the indent.
    head.resize(kHelpColumn, ' ');
    lines += head + std::string(help.substr(start, end - start)) + "\n";
    head.clear();
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Walks the groups in order and picks each group's rows out of kOptions, so a row's place among
// other groups does not matter. The outputs come before any kOptions row of their group.
std::string usage_text(const sound::SoundTables& sound, std::span<const OutputKind> outputs) {
  std::string text =
      "Usage: stormharbour [options]\n"
      "Runs the StormHarbour BBS intro on an emulated PC, in a window with sound.\n"
      "Any key ends it; closing the window or Ctrl+C ends it the same way.\n";
  for (const auto& [group, heading] : kGroups) {
    text += "\n";
    text += heading;
    if (group == Group::kOutputs)
      for (const OutputKind& output : outputs) text += help_line(output.option, output.value, output.help);
    for (const OptionSpec& option : kOptions) {
      if (option.group != group) continue;
      text += help_line(option.name, option.value, option.help);
      if (option.kind == Kind::kCore) text += table_lines(sound.opl_cores);
      // "list" is a word the parser handles itself and not an entry of the targets' table, so its
      // line is added by hand.
      if (option.kind == Kind::kTarget) {
        text += table_lines(sound.midi_targets);
        text += help_line("--midi list", "", "print the ALSA sequencer's MIDI ports and exit");
      }
    }
  }
  return text;
}

// Repeats the walk of usage_text to keep the same order; a change to the order there has to be
// made here too. The short form -h and the values of --midi are not included.
std::vector<std::string> option_names(std::span<const OutputKind> outputs) {
  std::vector<std::string> names;
  for (const auto& [group, heading] : kGroups) {
    if (group == Group::kOutputs)
      for (const OutputKind& output : outputs) names.emplace_back(output.option);
    for (const OptionSpec& option : kOptions)
      if (option.group == group) names.emplace_back(option.name);
  }
  return names;
}

// Stops at the first bad argument and then returns nothing, even if earlier ones were good. On
// success error is left as it was, so the return value is what tells the two apart.
std::optional<Options> parse_options(int argc, char** argv, const sound::SoundTables& sound,
                                     std::span<const OutputKind> outputs, std::string& error) {
  Options options;
  // Each option once, and one length: a second one would silently win.
  std::map<std::string_view, std::string_view> given;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Options that set the same thing share a slot: "--seconds 3 --frames 150" is refused as both
    // setting the same thing, and "--help -h" likewise, although the names differ.
    const std::string_view slot = arg == "--seconds" ? "--frames" : arg == "-h" ? "--help" : arg;
    if (const auto [first, fresh] = given.emplace(slot, arg); !fresh) {
      error = first->second == arg ? std::string(arg) + " is given twice"
                                   : std::string(first->second) + " and " + std::string(arg) + " both set the same thing";
      return std::nullopt;
    }
    // Takes the next argument and moves i past it, so a value is never looked at as an option:
    // "--board --stats" names a board file "--stats". Call it at most once per option.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };

    // Outputs are looked up first and all take a file name, so a name that stood in both tables
    // would be treated as an output.
    if (const OutputKind* output = find_output(outputs, arg)) {
      const char* path = value();
      if (!path) return std::nullopt;
      if (*path == '\0') {
        error = std::string(arg) + " needs a file name, not ''";
        return std::nullopt;
      }
      options.*output->field = path;
      // Only the video's format follows from its name, so only this field has its ending checked
      // here.
      if (output->field == &Options::video && !capture::is_video_name(options.video)) {
        error = "--video writes .mp4, .mkv or .gif files, not '" + options.video + "'";
        return std::nullopt;
      }
      continue;
    }
    const OptionSpec* option = find_option(arg == "-h" ? "--help" : arg);
    if (!option) {
      error = "unknown option '" + std::string(arg) + "' (see --help)";
      return std::nullopt;
    }
    switch (option->kind) {
      case Kind::kHelp: options.help = true; break;
      case Kind::kFlag: options.*option->flag = true; break;
      case Kind::kCount: {
        const char* text = value();
        if (!text) return std::nullopt;
        const auto count = parse_count(text, *option);
        if (!count) {
          error = std::string(arg) + " needs a whole number from " + std::to_string(option->lowest) + " to " +
                  std::to_string(option->highest) + ", not '" + text + "'";
          return std::nullopt;
        }
        // The rows with a number field have ranges up to 16 at most, so the cast to int loses
        // nothing. --frames and --seconds have none and fill the optional frames, which can also
        // say that no length was given.
        if (option->number)
          options.*option->number = static_cast<int>(*count);
        else
          options.frames = count;
        break;
      }
      case Kind::kPath: {
        const char* text = value();
        if (!text) return std::nullopt;
        if (*text == '\0') {
          error = std::string(arg) + " needs a file name, not ''";
          return std::nullopt;
        }
        options.*option->text = text;
        break;
      }
      case Kind::kCore: {
        const char* text = value();
        if (!text) return std::nullopt;
        const sound::OplCoreKind* core = sound::find_opl_core(sound, text);
        if (!core) {
          error = "--opl takes " + names_of(sound.opl_cores) + ", not '" + text + "'";
          return std::nullopt;
        }
        // Stores the table's spelling and not the typed one, so later lookups see the name as the
        // table has it.
        options.opl_core = core->name;
        break;
      }
      case Kind::kTarget: {
        const char* text = value();
        if (!text) return std::nullopt;
        // Tested before the table is searched, and leaves midi_target at its default: listing is
        // an action of its own.
        if (sound::same_name(text, "list")) {
          options.list_midi_ports = true;
          break;
        }
        const sound::MidiTargetKind* target = sound::find_midi_target(sound, text);
        if (!target) {
          // Uses the last entry's description to explain the list, so the table must not be empty
          // and its order shapes this message.
          error = "--midi takes " + names_of(sound.midi_targets) + " (" + sound.midi_targets.back().description +
                  "), not '" + text + "'";
          return std::nullopt;
        }
        // A kind by its name keeps the table's spelling; a port, the user's.
        options.midi_target = target->takes ? std::string(text) : std::string(target->name);
        break;
      }
    }
  }
  // These checks wait for the end of the loop because the options may come in any order. --help
  // and --midi list need no length, since neither runs the intro.
  if (options.headless && !options.frames && !options.help && !options.list_midi_ports) {
    error = "--headless needs a length: --frames N or --seconds S";
    return std::nullopt;
  }
  // Zero means the option was not given, because its range starts at 1. A GIF, or no video at all,
  // is refused here.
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
