// The shipped levels' scripted cases, as `railbuddies sim --case` plays them: one frame with the
// pointer present (after the script has run, the pointer stays where it last went), and ten
// minutes of the case simulated from its start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/lib/level_case.h"
#include "app/lib/sim_runner.h"
#include "bench/frame_budget.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"

namespace {

std::filesystem::path CaseFolder(const std::string& name) {
  return std::filesystem::path(RB_SOURCE_DATA_DIR) / ".." / "tests" / "levels" / name;
}

// The case's settings, quiet below warnings; none (and the benchmark skipped) when it cannot load.
std::optional<app::SimSettings> LoadCase(benchmark::State& state, const std::string& name, std::string* error) {
  auto settings = app::LoadLevelCase(CaseFolder(name), error);
  if (!settings) {
    state.SkipWithError(error->c_str());
    return std::nullopt;
  }
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  return settings;
}

void BM_CaseFrameWithPointer(benchmark::State& state, const std::string& name) {
  std::string error;
  auto settings = LoadCase(state, name, &error);
  if (!settings) return;
  app::SimRunner runner(*settings, app::ResolveDataFolders(""));
  const bool ran = runner.RunAndThen(
      [&](std::string*) {
        if (!engine::Input::state().pointerPresent()) state.SkipWithError("no pointer after the script");
        const bench::FrameBudget budget;
        for (auto _ : state) engine::Runtime::Current().Tick(1.f / 60);
        budget.Report(state);
        return true;
      },
      &error);
  if (!ran) state.SkipWithError(error.c_str());
}

void BM_CaseTenMinutes(benchmark::State& state, const std::string& name) {
  std::string error;
  auto settings = LoadCase(state, name, &error);
  if (!settings) return;
  settings->seconds = 600;
  const bench::FrameBudget budget;
  for (auto _ : state) {
    app::SimRunner runner(*settings, app::ResolveDataFolders(""));
    if (!runner.RunAndThen([](std::string*) { return true; }, &error)) state.SkipWithError(error.c_str());
  }
  budget.Report(state, 600 * 60);
}

#define RB_LEVEL_CASE(name, folder)                                                                         \
  BENCHMARK_CAPTURE(BM_CaseFrameWithPointer, name, std::string(folder))->Unit(benchmark::kMicrosecond);    \
  BENCHMARK_CAPTURE(BM_CaseTenMinutes, name, std::string(folder))->Unit(benchmark::kMillisecond)->Iterations(1)

RB_LEVEL_CASE(Level6, "level6");
RB_LEVEL_CASE(Level7, "level7");
RB_LEVEL_CASE(Level8, "level8");
RB_LEVEL_CASE(Level9, "level9");

}  // namespace
