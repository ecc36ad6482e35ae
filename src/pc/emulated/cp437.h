// What DOS prints, as a host terminal shows it.
#pragma once

#include <string>

namespace emulated {

// Code page 437 to UTF-8; a line feed ends a line, the carriage return that
// DOS puts after it is dropped.
std::string cp437_to_utf8(const std::string& text);

}  // namespace emulated
