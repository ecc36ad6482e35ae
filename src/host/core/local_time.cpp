#include "host/core/local_time.h"

#include <ctime>

namespace host {

// A page's C library has no time zone of its own: its clock shows UTC.
emulated::ClockTime local_clock_time() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace host
