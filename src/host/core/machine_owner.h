// The emulated PC as the native program owns it: the console's text goes
// to standard output and the real-time clock shows the host's local time.
#pragma once

#include <memory>

#include "pc/emulated/machine.h"

namespace host {

std::unique_ptr<emulated::Machine> make_machine();

}  // namespace host
