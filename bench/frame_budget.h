#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// One frame at 60 frames a second.
inline constexpr double kFrameBudgetSeconds = 1.0 / 60;

// Adds "of_budget": the mean time of one iteration as a share of the frame budget (0.1 is a
// tenth of a frame). `framesPerIteration` is for benchmarks whose iteration runs many frames.
inline void ReportFrameBudget(benchmark::State& state, double framesPerIteration = 1) {
  state.counters["of_budget"] = benchmark::Counter(kFrameBudgetSeconds * framesPerIteration,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

}  // namespace bench
