// The native program's outputs: files, one entry an option.
#pragma once

#include <span>

#include "host/core/output_kind.h"

namespace host {

std::span<const OutputKind> file_outputs();

}  // namespace host
