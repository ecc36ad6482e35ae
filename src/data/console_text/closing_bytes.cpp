/*
 * Joins lines into one '$'-terminated DOS string.
 */
#include "closing_bytes.h"

namespace console_text {

std::vector<uint8_t> closing_bytes(const std::vector<std::vector<uint8_t>>& lines) {
  constexpr uint8_t kLineFeed = 0x0A;
  constexpr uint8_t kCarriageReturn = 0x0D;
  std::vector<uint8_t> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The lines "A", "" and "B" give A LF LF CR B LF CR $.
    if (i > 0 && !lines[i].empty()) out.push_back(kCarriageReturn);
    out.insert(out.end(), lines[i].begin(), lines[i].end());
    out.push_back(kLineFeed);
  }
  out.push_back(kCarriageReturn);
  out.push_back('$');
  return out;
}

}  // namespace console_text
