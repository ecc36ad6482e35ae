/*
 * Lays the items out one after another as the bytes the typewriter reads, and notes the offset
 * where the cycle starts.
 */
#include "script_encoding.h"

namespace page_script {
namespace {

// Both markers stand where a text has its x word, so a text with either value as its x would read
// as a marker.
constexpr uint16_t kLoopMarker = 0xFFFF;
constexpr uint16_t kClearMarker = 0xFFFE;

// 350 is 0x015E and goes out as 0x5E, 0x01.
void put_word(std::vector<uint8_t>& out, uint16_t word) {
  out.push_back(static_cast<uint8_t>(word & 0xFF));
  out.push_back(static_cast<uint8_t>(word >> 8));
}

}  // namespace

PackedScript encode(const Script& script) {
  PackedScript packed;
  for (size_t i = 0; i < script.items.size(); ++i) {
    // Taken before the item's own bytes are added; it stays 0 if no item has that index.
    if (i == script.cycle_start) packed.loop_point = static_cast<uint16_t>(packed.bytes.size());
    const Item& item = script.items[i];
    switch (item.kind) {
      case ItemKind::kLoop:
        put_word(packed.bytes, kLoopMarker);
        break;
      case ItemKind::kClear:
        put_word(packed.bytes, kClearMarker);
        break;
      case ItemKind::kText:
        put_word(packed.bytes, item.x);
        put_word(packed.bytes, item.y);
        packed.bytes.insert(packed.bytes.end(), item.text.begin(), item.text.end());
        packed.bytes.push_back(0x00);
        break;
    }
  }
  return packed;
}

}  // namespace page_script
