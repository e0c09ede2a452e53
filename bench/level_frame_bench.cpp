// One frame of a busy level: 30 stations on a 6 x 5 grid joined by track (every other stretch
// built), 100 workers spread over them, every station waiting for a large project while the
// stations of the outer columns hold plenty of spare units. Workers therefore keep fetching,
// riding, walking and asking their stations for work for the whole run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/workers/worker.h"
#include "game/workers/worker_pathfinder.h"
#include "tests/support/level_builder.h"

namespace {

using namespace game;

constexpr int kColumns = 6;
constexpr int kRows = 5;
constexpr int kWorkers = 100;
constexpr float kSpacing = 4;

class BusyLevel : public game::testing::CodeLevel {
 public:
  BusyLevel() {
    std::vector<Station*> grid;
    const std::vector<engine::Vec2> positions = {{0, -0.6f}, {0.6f, -0.6f}, {-0.6f, -0.6f}, {0, 0.6f}};
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column)
        grid.push_back(AddStation("Station " + std::to_string(column) + "," + std::to_string(row),
                                  {column * kSpacing, row * kSpacing}, positions));
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column + 1 < kColumns; ++column)
        AddBentTrack(grid[row * kColumns + column], grid[row * kColumns + column + 1], (column + row) % 2 == 0);
    for (int row = 0; row + 1 < kRows; ++row)
      for (int column = 0; column < kColumns; column += 2)
        AddBentTrack(grid[row * kColumns + column], grid[(row + 1) * kColumns + column], false);

    for (std::size_t i = 0; i < grid.size(); ++i) {
      Station* station = grid[i];
      const int column = static_cast<int>(i) % kColumns;
      if (column == 0 || column == kColumns - 1) {
        // Sources: plenty to spare, nothing needed.
        for (ResourceTypes kind : {ResourceTypes::wood, ResourceTypes::metal, ResourceTypes::sand})
          station->stationResourceManager->resourcesInSite[kind] = 100000;
      } else {
        station->StartProject(AddProject(
            station, {{ResourceTypes::wood, 5000}, {ResourceTypes::metal, 3000}, {ResourceTypes::sand, 2000}}, 10));
      }
    }
    for (int i = 0; i < kWorkers; ++i) AddBusyWorker(grid[static_cast<std::size_t>(i * 7) % grid.size()]);
    // Let the level settle into its busy pattern: fetches under way in every state.
    Tick(600);
  }

  // How many workers are in each state, to show the level stays busy.
  void CountStates(benchmark::State& state) const {
    double walking = 0, working = 0, carrying = 0;
    for (const Worker* worker : engine::FindObjectsOfType<Worker>()) {
      walking += worker->currentState == Worker::WorkerState::walkingToWork;
      working += worker->currentState == Worker::WorkerState::working;
      carrying += worker->currentState == Worker::WorkerState::carrying;
    }
    state.counters["walking"] = walking;
    state.counters["working"] = working;
    state.counters["carrying"] = carrying;
  }

 private:
  // A track with a bend in the middle, so riders follow more than one stretch.
  void AddBentTrack(Station* a, Station* b, bool built) {
    const engine::Vec3 pa = a->transform().position(), pb = b->transform().position();
    AddTrack(a, b, kSpacing, built,
             {{pa.x, pa.y}, {(pa.x + pb.x) / 2 + 0.5f, (pa.y + pb.y) / 2 + 0.5f}, {pb.x, pb.y}});
  }

  void AddBusyWorker(Station* station) {
    const engine::Vec3 at = station->transform().position();
    Worker* worker = AddWorker({at.x - 0.5f, at.y - 0.5f, 0}, 3, 6);
    worker->GetComponent<WorkerPathfinder>()->maxSpeed = 3;
    worker->SwitchStateToWorking(station);
    station->stationWorkerManager->AddWorker(worker);
  }
};

void BM_LevelFrame(benchmark::State& state) {
  BusyLevel level;
  for (auto _ : state) level.Tick();
  state.SetItemsProcessed(state.iterations());
  level.CountStates(state);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
