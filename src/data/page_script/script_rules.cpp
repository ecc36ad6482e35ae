/*
 * Reports the first placement rule a text breaks as a sentence, taking its glyph columns from
 * measure_text, and separately tells a text of spaces alone from one that types.
 */
#include "script_rules.h"

#include "typewriter_cursor.h"

namespace page_script {

std::string screen_area_problem(uint16_t x, uint16_t y, const std::vector<uint8_t>& text, bool in_band,
                                const uint8_t* widths) {
  if (x > kLastColumn) return "x " + std::to_string(x) + " lies off the screen";
  if (y > kLastBoxTop) return "y " + std::to_string(y) + " puts the glyph boxes below the screen";
  const TextExtent extent = measure_text(x, text, widths);
  // Without a glyph only the two limits above apply; the line and band rules are skipped.
  if (!extent.drawn) return {};
  if (extent.last_column > kLastColumn)
    return "the text runs to column " + std::to_string(extent.last_column) + ", beyond " + std::to_string(kLastColumn);
  // The bottom row is inclusive: y 456 ends at row 479, and a page text fits the band from y 160
  // to 326.
  const int bottom = y + kBoxRows - 1;
  if (in_band && (y < kBandTop || bottom > kBandBottom))
    return "a page text must lie in rows 160 to 349, not " + std::to_string(y) + " to " + std::to_string(bottom);
  if (!in_band && bottom >= kBandTop && y <= kBandBottom)
    return "the head must stay out of rows 160 to 349, not " + std::to_string(y) + " to " + std::to_string(bottom);
  return {};
}

bool types_something(const std::vector<uint8_t>& text) {
  for (const uint8_t b : text)
    if (b != 0x20) return true;
  return false;
}

}  // namespace page_script
