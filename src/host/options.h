// The command line of stormharbour.
#pragma once

#include <optional>
#include <string>

namespace host {

struct Options {
  bool help = false;
  bool headless = false;
  std::optional<long> frames;  // --frames, or --seconds times 50
  std::string screenshot;      // PNG of the last frame
};

// Parses the arguments; on a bad one, returns nothing and sets `error` to a
// one-line message.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

const char* usage_text();

}  // namespace host
