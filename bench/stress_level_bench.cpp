// A generated level far larger than any shipped one: rows of ten stations (a sawmill, a mine and
// eight plain stations building a large project), each row joined by rails and the rows joined at
// their ends, with the workers spread evenly over the stations. The plain stations' workers keep
// fetching wood and metal over the rails for the whole run. The level is written as a scene file
// from the stations' and rails' templates, so every station has its canvas and signs as in play.
//
// Timed for the simulation alone and with the frame's display list, at several sizes: the cost
// should grow with stations plus workers, never with their product.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/game_setup.h"
#include "bench/frame_budget.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/projects/project.h"
#include "game/world/station.h"
#include "game/world/station_resource_manager.h"
#include "game/workers/worker.h"

namespace {

using nlohmann::json;

constexpr int kColumns = 10;
constexpr float kSpacing = 4;

struct Size {
  int stations;
  int workers;
};

std::string StationName(int index) { return "S" + std::to_string(index); }

json Position(int index) {
  return json::array({(index % kColumns) * kSpacing, (index / kColumns) * kSpacing});
}

json Rail(int a, int b) {
  const json pa = Position(a), pb = Position(b);
  json track;
  track["name"] = StationName(a) + "-" + StationName(b);
  track["template"] = "tracks/rail";
  track["fields"]["MeshRenderer"]["mesh"] = {{"points", json::array({pa, pb})}, {"width", 0.3}};
  track["fields"]["Track"] = {{"lengh", kSpacing},
                              {"connectedSite0", "Level/Stations/" + StationName(a)},
                              {"connectedSite1", "Level/Stations/" + StationName(b)},
                              {"startsBuilt", true}};
  return track;
}

// Level6's camera, catalogue and sounds with a generated map.
json StressScene(const app::DataFolders& data, Size size) {
  std::ifstream in(data.scenes() / "Level6.json");
  json scene = json::parse(in);
  json stations = json::array(), rails = json::array(), names = json::array(), railNames = json::array();
  for (int i = 0; i < size.stations; ++i) {
    json station;
    station["name"] = StationName(i);
    const int column = i % kColumns;
    station["template"] = column == 0 ? "stations/sawmill" : column == kColumns - 1 ? "stations/mine" : "stations/basic";
    station["position"] = Position(i);
    // Spread the workers as evenly as the count allows.
    const int workers = size.workers / size.stations + (i < size.workers % size.stations ? 1 : 0);
    station["fields"]["StationWorkerManager"]["startingWorkers"] = workers;
    if (station["template"] == "stations/basic")
      station["fields"]["StationProject"]["resourcesForProject"] = {{{"resourceType", "wood"}, {"amount", 100000}},
                                                                    {{"resourceType", "metal"}, {"amount", 100000}}};
    stations.push_back(station);
    names.push_back("Level/Stations/" + StationName(i));
    if (column + 1 < kColumns && i + 1 < size.stations) rails.push_back(Rail(i, i + 1));
    if (column == 0 && i + kColumns < size.stations) rails.push_back(Rail(i, i + kColumns));
  }
  for (const json& rail : rails) railNames.push_back("Level/Tracks/" + rail["name"].get<std::string>());
  json objects = json::array();
  for (json& object : scene["objects"]) {
    if (object["name"] == "Level") {
      json level = {{"name", "Level"}, {"children", json::array()}};
      for (json& child : object["children"]) {
        const std::string name = child["name"];
        if (name == "Decor" || name == "Objective" || name == "Cover") continue;
        if (name == "Tracks") {
          child["children"] = rails;
          child["components"][0]["fields"]["tracks"] = railNames;
        }
        if (name == "Stations") {
          child["children"] = stations;
          child["components"][0]["fields"]["allStations"] = names;
          child["components"][0]["fields"].erase("cover");
        }
        if (name == "Workers") {
          child["components"][0]["fields"]["startingStation"] = names[1];
          child["components"][0]["fields"]["startingPos"] = Position(1);
        }
        level["children"].push_back(child);
      }
      objects.push_back(level);
    } else if (object["name"] != "Hud") {
      objects.push_back(object);
    }
  }
  scene["scene"] = "Stress";
  scene["objects"] = objects;
  return scene;
}

class StressLevel {
 public:
  explicit StressLevel(Size size) {
    const app::DataFolders data = app::ResolveDataFolders("");
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    app::PrepareRuntime(data);
    engine::Screen::width = engine::Screen::kReferenceWidth;
    engine::Screen::height = engine::Screen::kReferenceHeight;
    path_ = std::filesystem::temp_directory_path() /
            ("rb-stress-" + std::to_string(size.stations) + "-" + std::to_string(size.workers) + ".json");
    std::ofstream(path_) << StressScene(data, size).dump();
    loaded_ = app::LoadSceneArgument(path_.string(), &error_);
    if (!loaded_) return;
    for (game::Station* station : engine::FindObjectsOfType<game::Station>()) {
      if (station->stationType == game::Station::StationType::basic && station->stationProject) {
        station->StartProject(station->stationProject.get());
      } else if (station->stationResourceManager) {
        // Sources with plenty to spare, so every trip finds its units.
        for (auto kind : {game::ResourceTypes::wood, game::ResourceTypes::metal})
          station->stationResourceManager->resourcesInSite[kind] = 1000000;
      }
    }
    // Let the level settle into its busy pattern: fetches under way in every state.
    for (int i = 0; i < 600; ++i) Tick();
  }
  ~StressLevel() { std::filesystem::remove(path_); }

  bool loaded() const { return loaded_; }
  const std::string& error() const { return error_; }
  void Tick() { runtime_.Tick(1.f / 60); }

  // How many workers are in each state, to show the level stays busy.
  static void CountStates(benchmark::State& state) {
    double walking = 0, working = 0, carrying = 0, idle = 0;
    for (const game::Worker* worker : engine::FindObjectsOfType<game::Worker>()) {
      walking += worker->currentState == game::Worker::WorkerState::walkingToWork;
      working += worker->currentState == game::Worker::WorkerState::working;
      carrying += worker->currentState == game::Worker::WorkerState::carrying;
      idle += worker->currentState == game::Worker::WorkerState::idle;
    }
    state.counters["walking"] = walking;
    state.counters["working"] = working;
    state.counters["carrying"] = carrying;
    state.counters["idle"] = idle;
  }

 private:
  engine::Runtime runtime_;
  std::filesystem::path path_;
  std::string error_;
  bool loaded_ = false;
};

void BM_StressFrame(benchmark::State& state, bool draw) {
  StressLevel level({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
  if (!level.loaded()) {
    state.SkipWithError(level.error().c_str());
    return;
  }
  engine::DisplayList list;
  const bench::FrameBudget budget;
  for (auto _ : state) {
    level.Tick();
    if (draw) engine::BuildDisplayList(engine::Camera::main(), engine::Screen::width, engine::Screen::height, list);
  }
  budget.Report(state);
  StressLevel::CountStates(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"stations", "workers"});
  for (auto [stations, workers] : std::vector<std::pair<int, int>>{
           {20, 100}, {200, 100}, {20, 1000}, {50, 500}, {100, 1000}, {200, 1000}, {200, 2000}})
    b->Args({stations, workers});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_StressFrame, Simulation, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_StressFrame, WithDisplayList, true)->Apply(Sizes);

}  // namespace
