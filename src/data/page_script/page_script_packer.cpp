/*
 * Holds a packed script to the byte count and loop offset that its header fixes.
 */
#include "page_script_packer.h"

#include "data/page_script.h"
#include "pack_output.h"

namespace page_script {

void check_packed(const PackedScript& packed) {
  if (packed.bytes.size() != kPageScriptSize)
    throw pack::Error("the script packs to " + std::to_string(packed.bytes.size()) +
                      " bytes, not " + std::to_string(kPageScriptSize));
  // The head's seven texts hold 496 bytes plus 5 each for x, y and the closing zero: 531.
  if (packed.loop_point != kPageScriptLoopPoint)
    throw pack::Error("the cycle begins at byte " + std::to_string(packed.loop_point) + ", not " +
                      std::to_string(kPageScriptLoopPoint));
}

}  // namespace page_script
