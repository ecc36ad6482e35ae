// Running the real intro on an emulated PC in a test.
#pragma once

#include <functional>
#include <memory>

#include "pc/emulated/machine.h"

namespace testing_support {

// A machine with its port log on and its console kept quiet.
std::unique_ptr<emulated::Machine> quiet_machine();

// Runs the whole intro; a key arrives in frame `frames` (the k-th look at the
// keyboard buffer ends frame k). `each_frame`, when given, is called at each
// look with the frame number before the key is pressed.
int run_intro(emulated::Machine& machine, long frames,
              const std::function<void(long frame)>& each_frame = {});

// Runs one routine of the intro on the machine, as if it were the program.
void run_routine(emulated::Machine& machine, void (*routine)());

}  // namespace testing_support
