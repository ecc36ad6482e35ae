// Cost of one sand step with all 2000 slots in play, beside the same step on
// plain arrays (the yardstick for the emulated machine's video and
// work-segment access) and one draw of the random generator.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "effects/random.h"
#include "effects/sand.h"
#include "frame/start_up.h"
#include "pc/emulated/binding.h"
#include "pc/emulated/machine.h"
#include "plain_sand.h"

namespace {

constexpr int kWarmUpSteps = 3000;

// The routine run on the machine is a plain function; it finds its
// benchmark state here.
benchmark::State* g_state = nullptr;

void warm_up() {
  start_up();
  for (int i = 0; i < kWarmUpSteps; ++i) sand_step();
}

void count_grains(const GrainPoolRecord& pool) {
  g_state->counters["active"] = pool.active;
  g_state->counters["falling"] = static_cast<double>(
      std::count_if(std::begin(pool.grains), std::end(pool.grains), [](const SandGrain& g) { return g.speed != 0; }));
}

void sand_steps() {
  warm_up();
  for (auto _ : *g_state) sand_step();
  count_grains(GrainPool);
}

bool same_pool(const GrainPoolRecord& a, const GrainPoolRecord& b) {
  if (a.active != b.active || a.spawned != b.spawned) return false;
  return std::equal(std::begin(a.grains), std::end(a.grains), std::begin(b.grains), [](const SandGrain& x, const SandGrain& y) {
    return x.offset == y.offset && x.mask == y.mask && x.speed == y.speed && x.drawn == y.drawn;
  });
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "BM_PlainSandStep: the plain step's %s differs from the intro's on the emulated machine\n", what);
  std::exit(EXIT_FAILURE);
}

// The plain step starts from what the warm-up left on the machine; then the
// machine takes as many steps, and both must end with the same plane 3, map,
// grains and generator.
void plain_sand_steps() {
  warm_up();
  const emulated::Machine& machine = emulated::bound_machine();
  plain_sand::plane3 = machine.vga.planes[3];
  plain_sand::map = machine.work;
  plain_sand::pool = GrainPool;
  const RandomStateRecord start = RandomState;
  for (auto _ : *g_state) plain_sand::step();
  count_grains(plain_sand::pool);

  const RandomStateRecord plain_end = RandomState;
  RandomState = start;
  for (benchmark::IterationCount i = 0; i < g_state->iterations(); ++i) sand_step();
  if (plain_sand::plane3 != machine.vga.planes[3]) fail("plane 3");
  if (plain_sand::map != machine.work) fail("collision map");
  if (!same_pool(plain_sand::pool, GrainPool)) fail("grain pool");
  if (plain_end.s0 != RandomState.s0 || plain_end.s1 != RandomState.s1 || plain_end.s2 != RandomState.s2)
    fail("random state");
}

void random_draws() {
  for (auto _ : *g_state) benchmark::DoNotOptimize(random_next());
}

void run_on_machine(benchmark::State& state, void (*routine)()) {
  emulated::Machine machine;
  g_state = &state;
  machine.run(routine);
  g_state = nullptr;
}

void BM_SandStep(benchmark::State& state) { run_on_machine(state, sand_steps); }
void BM_PlainSandStep(benchmark::State& state) { run_on_machine(state, plain_sand_steps); }
void BM_RandomNext(benchmark::State& state) { run_on_machine(state, random_draws); }

}  // namespace

// Steps 3001 to 8000: every slot in play, the screen still filling.
BENCHMARK(BM_SandStep)->Iterations(5000)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSandStep)->Iterations(5000)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomNext);
