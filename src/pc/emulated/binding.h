// The machine that the intro's calls into pc/ reach. While a Binding lives,
// every pc/ call goes to its machine; the previous one is current again
// when it ends. Only the machine and the pc/ functions use it.
#pragma once

namespace emulated {

class Machine;

class Binding {
 public:
  explicit Binding(Machine& machine);
  ~Binding();
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

 private:
  Machine* previous_;
};

// The bound machine; only valid while a Binding lives.
Machine& bound_machine();

}  // namespace emulated
