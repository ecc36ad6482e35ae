#include "frame/machine_check.h"

#include <stdint.h>

#include "pc/bios.h"
#include "pc/cpu.h"

namespace {

// Below this segment at least 0x3000 paragraphs (196,608 bytes) lie before
// the end of conventional memory at 0xA000.
constexpr uint16_t kHighestProgramSegment = 0x7000;
constexpr uint8_t kFirstVgaDisplayCode = 0x07;
constexpr uint8_t kPastMcgaDisplayCode = 0x0D;

}  // namespace

bool check_machine() {
  if (pc::program_segment() >= kHighestProgramSegment) return false;
  pc::move_stack_to_work_segment();
  // 7 and 8 are the VGA with a monochrome or colour display, 0x0A to 0x0C
  // the MCGA; a BIOS without the service leaves 0.
  const uint8_t code = pc::bios_display_code();
  return code >= kFirstVgaDisplayCode && code < kPastMcgaDisplayCode;
}
