#include "host/board/dos_program.h"

#include <cstddef>

namespace host {

// Generated at build time from STORMHBR.COM (cmake/embed_dos_program.cmake).
extern const uint8_t kBuiltDosProgram[];
extern const size_t kBuiltDosProgramSize;

std::vector<uint8_t> built_dos_program() {
  return std::vector<uint8_t>(kBuiltDosProgram, kBuiltDosProgram + kBuiltDosProgramSize);
}

}  // namespace host
