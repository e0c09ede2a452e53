// One frame of each shipped level, loaded from its scene file as the game plays it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/lib/game_setup.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/projects/train.h"

namespace {

// The simulation's frame alone, and with the frame's display list built as the window draws it.
void BM_LevelFrame(benchmark::State& state, const std::string& scene, bool draw) {
  const app::DataFolders data = app::ResolveDataFolders("");
  if (!std::filesystem::exists(data.scenes() / (scene + ".json"))) {
    state.SkipWithError("no such level");
    return;
  }
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  engine::Runtime runtime;
  app::PrepareRuntime(data);
  std::string error;
  if (!app::LoadSceneArgument(scene, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Let the level get busy first: workers walking, sites gathering.
  for (int i = 0; i < 600; ++i) runtime.Tick(1.f / 60);
  // The frame includes the level's trains riding and collecting.
  state.counters["trains"] = static_cast<double>(engine::FindObjectsOfType<game::Train>().size());
  engine::DisplayList list;
  for (auto _ : state) {
    runtime.Tick(1.f / 60);
    if (draw) engine::BuildDisplayList(engine::Camera::main(), engine::Screen::width, engine::Screen::height, list);
  }
}

BENCHMARK_CAPTURE(BM_LevelFrame, Level6, std::string("Level6"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Level1WithDisplayList, std::string("Level6"), true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Level7, std::string("Level7"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Level2WithDisplayList, std::string("Level7"), true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Level8, std::string("Level8"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Level3WithDisplayList, std::string("Level8"), true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Level9, std::string("Level9"), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, Level4WithDisplayList, std::string("Level9"), true)->Unit(benchmark::kMicrosecond);

}  // namespace
