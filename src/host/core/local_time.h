// The host's local date and time as the PC's real-time clock shows it.
#pragma once

#include "pc/emulated/rtc.h"

namespace host {

emulated::ClockTime local_clock_time();

}  // namespace host
