// A picture the intro showed: frame `number` (1 is the first) as the
// machine stood at `time`. A frame ends with the program's look at the
// keyboard buffer, which its frame loop makes once a frame; the last
// picture comes when the program leaves graphics mode.
#pragma once

#include <cstdint>

namespace host {

struct Frame {
  long number;
  uint64_t time;
  bool last;
};

}  // namespace host
