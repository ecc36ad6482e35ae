// The board options of a run: --board read (one fault a line and exit 2
// for a faulty board, before anything is written) and put into the program
// image, then --write-board and --make-com written.
#pragma once

#include <optional>

#include "host/core/options.h"

namespace host {

// The exit code when the program ends here: 2 for a faulty board, 1 for a
// file that could not be written, 0 when the options only asked for files.
// Nothing when a run follows.
std::optional<int> apply_board_options(const Options& options);

}  // namespace host
