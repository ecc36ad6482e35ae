/*
 * Each Binding puts back the pointer it replaced, so nested bindings must end in reverse order.
 */
#include "pc/emulated/binding.h"

namespace emulated {

namespace {
Machine* g_bound = nullptr;
}  // namespace

Binding::Binding(Machine& machine) : previous_(g_bound) { g_bound = &machine; }
Binding::~Binding() { g_bound = previous_; }

Machine& bound_machine() { return *g_bound; }

}  // namespace emulated
