#include "frame/shut_down.h"

#include "data/console_text.h"
#include "frame/console.h"
#include "frame/frame_clock.h"
#include "frame/system_clock.h"
#include "music/mpu401_output.h"
#include "music/opl2_output.h"
#include "pc/bios.h"
#include "screen/screen_mode.h"

void shut_down() {
  // The key that ends the run must not reach the command prompt.
  pc::bios_read_key();
  timer_restore();
  clock_restore();
  opl_silence();
  mpu_reset();
  pc::bios_set_video_mode(kTextMode);
  print_and_exit(ClosingText);
}
