// The benchmarks' own main: the console report, and after it the sand
// step's cost on the emulated machine as a multiple of the plain one, from
// the two medians (CPU time).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

class SandRatioReporter : public benchmark::ConsoleReporter {
 public:
  SandRatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name != "median") continue;
      if (run.run_name.function_name == "BM_SandStep") machine_ = run.GetAdjustedCPUTime();
      if (run.run_name.function_name == "BM_PlainSandStep") plain_ = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (machine_ > 0 && plain_ > 0)
      std::printf("Sand step on the emulated machine / on plain arrays (medians): %.1f / %.1f = %.3f\n", machine_,
                  plain_, machine_ / plain_);
  }

 private:
  double machine_ = 0;
  double plain_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SandRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
