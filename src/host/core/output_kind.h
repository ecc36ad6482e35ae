// The table of what a run can record: each entry is one option of the
// command line, where its value lives in the options, its line in --help,
// and how the output is made. The option parser, the output checks and the
// run all read the same table; a backend passes the table it has (the
// native program its files, a page none: it hands its own outputs in).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "host/core/options.h"
#include "host/core/output.h"
#include "pc/emulated/machine.h"

namespace host {

// What a maker is given.
struct OutputRequest {
  const std::string& path;
  const Options& options;
  const emulated::Machine& machine;
  uint32_t sample_rate;
  uint32_t song_period_ticks;  // every track of the song lasts this long
  std::optional<uint64_t> run_length;  // machine time, at most, when known before the run
};

struct OutputKind {
  const char* option;   // "--screenshot"
  const char* value;    // what --help calls its value: "F.png"
  const char* help;     // the rest of its --help line ('\n' for more lines)
  std::string Options::*field;
  // Whether the output keeps the run's sound, for these options.
  bool (*keeps_sound)(const Options& options);
  // Makes the output, or returns nothing with a one-line `error`: the run
  // does not start then.
  std::unique_ptr<Output> (*make)(const OutputRequest& request, std::string& error);
  // Made before the others (it says whether it can be had at all before
  // any file is touched), finished after them.
  bool made_first = false;
};

}  // namespace host
