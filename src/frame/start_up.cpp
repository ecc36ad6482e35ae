#include "frame/start_up.h"

#include "effects/logo.h"
#include "effects/sand.h"
#include "effects/typewriter.h"
#include "frame/frame_clock.h"
#include "music/mpu401_output.h"
#include "music/opl2_output.h"
#include "screen/collision_map.h"
#include "screen/font.h"
#include "screen/row_table.h"
#include "screen/screen_mode.h"
#include "screen/video_clear.h"

void start_up() {
  screen_init();
  WriterState = {};
  for (uint16_t& entry : GlyphPointerTable) entry = 0;
  GrainPool = {};
  __atomic_store_n(&TickCounter, static_cast<uint16_t>(0), __ATOMIC_RELAXED);
  SavedTimerVector = {0, 0};
  clear_work_segment();
  build_row_offset_table();
  build_glyph_pointer_table();
  clear_video_memory();
  lay_collision_floor();
  draw_logo();
  round_logo_corners();
  // The instrument loads of music_init already send Program Changes, so the
  // MPU-401 is set up before them.
  mpu_reset();
  opl_silence();
  music_init();
  timer_install();
}
