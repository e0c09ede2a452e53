#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

// One frame at 60 frames a second.
inline constexpr double kFrameBudgetSeconds = 1.0 / 60;

// Times a benchmark's loop and reports "of_budget": the mean time of one frame as a share of the
// frame budget (the console writes 0.12 as "120m", a thousandth as "1m"). Start it just before the
// loop; `framesPerIteration` is for an iteration that runs many frames.
class FrameBudget {
 public:
  FrameBudget() : start_(std::chrono::steady_clock::now()) {}
  void Report(benchmark::State& state, double framesPerIteration = 1) const {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    const double frames = static_cast<double>(state.iterations()) * framesPerIteration;
    if (frames > 0) state.counters["of_budget"] = elapsed.count() / frames / kFrameBudgetSeconds;
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace bench
