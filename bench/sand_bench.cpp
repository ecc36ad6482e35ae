// Cost of one sand step with all 2000 slots in play, against one draw of the
// random generator measured in the same run as a yardstick.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "effects/random.h"
#include "effects/sand.h"
#include "frame/start_up.h"
#include "pc/emulated/machine.h"
#include "screen/collision_map.h"

namespace {

constexpr int kWarmUpSteps = 3000;

// The routine run on the machine is a plain function; it finds its
// benchmark state here.
benchmark::State* g_state = nullptr;

void set_pixel(std::array<uint8_t, 65536>& bytes, int x, int y) {
  bytes[y * 80 + x / 8] = static_cast<uint8_t>(bytes[y * 80 + x / 8] | 0x80 >> x % 8);
}

// Without the logo, a bar with gaps in the logo band to pile on, in the map
// and in all four planes.
void stand_in_for_a_missing_logo() {
  emulated::Machine& machine = *emulated::current_machine();
  if (std::any_of(machine.work.begin(), machine.work.begin() + kScreenBytes, [](uint8_t b) { return b != 0; }))
    return;
  for (int y = 402; y <= 445; ++y)
    for (int x = 56; x < 632; ++x) {
      if (x % 48 >= 36) continue;
      set_pixel(machine.work, x, y);
      for (auto& plane : machine.vga.planes) set_pixel(plane, x, y);
    }
}

void sand_steps() {
  start_up();
  stand_in_for_a_missing_logo();
  for (int i = 0; i < kWarmUpSteps; ++i) sand_step();
  for (auto _ : *g_state) sand_step();
  g_state->counters["active"] = GrainPool.active;
  g_state->counters["falling"] = static_cast<double>(
      std::count_if(std::begin(GrainPool.grains), std::end(GrainPool.grains), [](const SandGrain& g) { return g.speed != 0; }));
}

void random_draws() {
  for (auto _ : *g_state) benchmark::DoNotOptimize(random_next());
}

void run_on_machine(benchmark::State& state, void (*routine)()) {
  emulated::Machine machine;
  machine.host.console = [](const std::string&) {};
  g_state = &state;
  machine.run(routine);
  g_state = nullptr;
}

void BM_SandStep(benchmark::State& state) { run_on_machine(state, sand_steps); }
void BM_RandomNext(benchmark::State& state) { run_on_machine(state, random_draws); }

}  // namespace

// Steps 3001 to 8000: every slot in play, the screen still filling.
BENCHMARK(BM_SandStep)->Iterations(5000)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomNext);
