// Every file the options name, checked before the run starts: each output's
// folder can be written and nothing but a regular file stands at it, and no
// two outputs, nor an output and an input (the sound font), are one file.
#pragma once

#include <span>
#include <string>

#include "host/core/options.h"
#include "host/core/output_kind.h"

namespace host {

// An empty string, or a one-line message naming the files and the reason.
std::string check_files(const Options& options, std::span<const OutputKind> kinds);

}  // namespace host
