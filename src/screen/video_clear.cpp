#include "screen/video_clear.h"

#include "pc/memory.h"
#include "screen/screen_geometry.h"

void clear_video_memory() {
  for (uint16_t offset = 0; offset < kScreenBytes; ++offset) pc::video_write(offset, 0);
}
