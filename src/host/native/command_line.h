// The command line of stormharbour, parsed and checked in one place. The
// options come from tables: the switches and numbers of command_line.cpp,
// the outputs of the OutputKind table (host/core/output_kind.h), the OPL
// cores and MIDI targets of the sound tables (host/sound/sound_tables.h);
// --help is made from the same tables.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/core/options.h"
#include "host/core/output_kind.h"
#include "host/sound/sound_tables.h"

namespace host {

// Parses the arguments against the tables; on a bad one, returns nothing
// and sets `error` to a one-line message.
std::optional<Options> parse_options(int argc, char** argv, const sound::SoundTables& sound,
                                     std::span<const OutputKind> outputs, std::string& error);

std::string usage_text(const sound::SoundTables& sound, std::span<const OutputKind> outputs);

// Every option's name ("--scale", ...), in --help's order.
std::vector<std::string> option_names(std::span<const OutputKind> outputs);

}  // namespace host
