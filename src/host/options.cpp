/*
 * Turns the argument list into an Options value, reading from left to right, so a repeated
 * option's later value wins. An option that takes a value consumes the next argument, whatever it
 * looks like. The first bad argument ends parsing with a message, while the check that a headless
 * run has a length waits for the whole list, so order does not matter there.
 */
#include "host/options.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace host {

namespace {

constexpr long kFramesPerSecond = 50;

// Accepts a whole decimal number from 1 up and returns it times `per_unit`. Dividing the limit
// instead of multiplying the value keeps the check itself from overflowing: at 50 per unit the
// largest value accepted is 2000000, and "3" gives 150.
std::optional<long> parse_count(const char* text, long per_unit) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 1 || value > 100000000 / per_unit) return std::nullopt;
  return value * per_unit;
}

}  // namespace

const char* usage_text() {
  return "Usage: stormharbour [options]\n"
         "Runs the StormHarbour BBS intro on an emulated PC. Any key ends it.\n"
         "\n"
         "  --headless          run without a window or audio device, on a virtual\n"
         "                      clock, as fast as possible; needs --frames or --seconds\n"
         "  --frames N          headless: run exactly N frames (50 a second), then\n"
         "                      press a key\n"
         "  --seconds S         headless: the same as --frames 50*S\n"
         "  --screenshot F.png  write the last frame's picture as a 16-colour PNG\n"
         "  --help              show this text\n";
}

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves `i` onto the value, so the loop does not read it again as an option.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames" || arg == "--seconds") {
      const char* text = value(argv[i]);
      if (!text) return std::nullopt;
      options.frames = parse_count(text, arg == "--frames" ? 1 : kFramesPerSecond);
      if (!options.frames) {
        error = std::string(arg) + " needs a whole number above 0, not '" + text + "'";
        return std::nullopt;
      }
    } else if (arg == "--screenshot") {
      const char* text = value("--screenshot");
      if (!text) return std::nullopt;
      options.screenshot = text;
    } else {
      error = "unknown option '" + std::string(arg) + "' (see --help)";
      return std::nullopt;
    }
  }
  if (options.headless && !options.frames && !options.help) {
    error = "--headless needs a length: --frames N or --seconds S";
    return std::nullopt;
  }
  return options;
}

}  // namespace host
