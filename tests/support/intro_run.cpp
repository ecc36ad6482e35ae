#include "support/intro_run.h"

#include "frame/entry.h"

namespace testing_support {

std::unique_ptr<emulated::Machine> quiet_machine() {
  auto machine = std::make_unique<emulated::Machine>();
  machine->log_ports = true;
  machine->host.console = [](const std::string&) {};
  return machine;
}

int run_intro(emulated::Machine& machine, long frames, const std::function<void(long frame)>& each_frame) {
  long polls = 0;
  machine.host.keyboard_poll = [&machine, &polls, frames, each_frame] {
    ++polls;
    if (each_frame) each_frame(polls);
    if (polls == frames) machine.keyboard.press(emulated::kScanEscape, 0x1B);
  };
  const int code = machine.run(intro_main);
  machine.host.keyboard_poll = {};
  return code;
}

void run_routine(emulated::Machine& machine, void (*routine)()) { machine.run(routine); }

}  // namespace testing_support
