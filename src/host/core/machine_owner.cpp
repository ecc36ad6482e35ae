/*
 * Makes a machine and sets its two host hooks before handing over ownership.
 */
#include "host/core/machine_owner.h"

#include <ctime>

#include "host/core/standard_streams.h"

namespace host {

namespace {

emulated::ClockTime local_time() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace

std::unique_ptr<emulated::Machine> make_machine() {
  auto machine = std::make_unique<emulated::Machine>();
  machine->host.console = write_console;
  machine->host.wall_clock = local_time;
  return machine;
}

}  // namespace host
