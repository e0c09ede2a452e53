// One frame of a busy level: 30 stations on a 6 x 5 grid joined by track (every other stretch
// built), 100 workers spread over them, every station waiting for a large project while the
// stations of the outer columns hold plenty of spare units. Workers therefore keep fetching,
// riding, walking and asking their stations for work for the whole run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "game/projects/project.h"
#include "game/projects/track.h"
#include "game/projects/track_controller.h"
#include "game/world/resource_manager.h"
#include "game/world/shortcut_controller.h"
#include "game/world/station.h"
#include "game/world/station_manager.h"
#include "game/world/station_resource_manager.h"
#include "game/world/station_worker_manager.h"
#include "game/workers/worker.h"
#include "game/workers/worker_manager.h"
#include "game/workers/worker_pathfinder.h"

namespace {

using namespace game;

constexpr int kColumns = 6;
constexpr int kRows = 5;
constexpr int kWorkers = 100;
constexpr float kSpacing = 4;
constexpr float kFrame = 1.f / 60;

class BusyLevel {
 public:
  BusyLevel() {
    {
      engine::CreationBatch batch;
      auto* catalogue = engine::CreateGameObject("Resources")->AddComponent<ResourceManager>();
      for (ResourceTypes kind : {ResourceTypes::wood, ResourceTypes::metal, ResourceTypes::sand})
        catalogue->resourceInformation.push_back({kind, "", "", "", ""});
      auto* managers = engine::CreateGameObject("Managers");
      stations_ = managers->AddComponent<StationManager>();
      tracks_ = managers->AddComponent<TrackController>();
      managers->AddComponent<ShortcutController>();
      managers->AddComponent<WorkerManager>();
    }
    std::vector<Station*> grid;
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) grid.push_back(AddStation(column, row));
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column + 1 < kColumns; ++column)
        AddTrack(grid[row * kColumns + column], grid[row * kColumns + column + 1], (column + row) % 2 == 0);
    for (int row = 0; row + 1 < kRows; ++row)
      for (int column = 0; column < kColumns; column += 2)
        AddTrack(grid[row * kColumns + column], grid[(row + 1) * kColumns + column], false);

    for (std::size_t i = 0; i < grid.size(); ++i) {
      Station* station = grid[i];
      const int column = static_cast<int>(i) % kColumns;
      if (column == 0 || column == kColumns - 1) {
        // Sources: plenty to spare, nothing needed.
        for (ResourceTypes kind : {ResourceTypes::wood, ResourceTypes::metal, ResourceTypes::sand})
          station->stationResourceManager->resourcesInSite[kind] = 100000;
      } else {
        station->StartProject(AddProject(station));
      }
    }
    for (int i = 0; i < kWorkers; ++i) AddWorker(grid[static_cast<std::size_t>(i * 7) % grid.size()]);
    // Let the level settle into its busy pattern: fetches under way in every state.
    for (int i = 0; i < 600; ++i) runtime_.Tick(kFrame);
  }

  void Frame() { runtime_.Tick(kFrame); }

  // How many workers are in each state, to show the level stays busy.
  void CountStates(benchmark::State& state) const {
    double walking = 0, working = 0, carrying = 0;
    for (const Worker* worker : engine::FindObjectsOfType<Worker>()) {
      walking += worker->currenState == Worker::WorkerState::walkingToWork;
      working += worker->currenState == Worker::WorkerState::working;
      carrying += worker->currenState == Worker::WorkerState::carrying;
    }
    state.counters["walking"] = walking;
    state.counters["working"] = working;
    state.counters["carrying"] = carrying;
  }

 private:
  Station* AddStation(int column, int row) {
    engine::CreationBatch batch;
    auto* object = engine::CreateGameObject("Station " + std::to_string(column) + "," + std::to_string(row));
    object->transform().localPosition = {column * kSpacing, row * kSpacing, 0};
    auto* station = object->AddComponent<Station>();
    auto* workers = object->AddComponent<StationWorkerManager>();
    auto* ledger = object->AddComponent<StationResourceManager>();
    auto* base = engine::CreateGameObject("ResourceBase", &object->transform());
    base->transform().localPosition = {0.5f, 0.5f, 0};
    ledger->resourceBase = base;
    station->stationWorkerManager = workers;
    station->stationResourceManager = ledger;
    workers->workingPositions = {{0, -0.6f}, {0.6f, -0.6f}, {-0.6f, -0.6f}, {0, 0.6f}};
    stations_->allStations.push_back(station);
    return station;
  }

  void AddTrack(Station* a, Station* b, bool built) {
    engine::CreationBatch batch;
    auto* track = engine::CreateGameObject("Track")->AddComponent<Track>();
    track->connectedSite0 = a;
    track->connectedSite1 = b;
    track->lengh = kSpacing;
    track->startsBuilt = track->trackBuilt = built;
    const engine::Vec3 pa = a->transform().position(), pb = b->transform().position();
    track->trackSteps = {{pa.x, pa.y}, {(pa.x + pb.x) / 2 + 0.5f, (pa.y + pb.y) / 2 + 0.5f}, {pb.x, pb.y}};
    tracks_->tracks.push_back(track);
  }

  Project* AddProject(Station* station) {
    engine::CreationBatch batch;
    auto* project = engine::CreateGameObject("Project", &station->transform())->AddComponent<Project>();
    project->resourcesForProject = {{ResourceTypes::wood, 5000}, {ResourceTypes::metal, 3000}, {ResourceTypes::sand, 2000}};
    project->projectWorkTime = 10;
    project->myStation = station;
    return project;
  }

  void AddWorker(Station* station) {
    Worker* worker = nullptr;
    {
      engine::CreationBatch batch;
      auto* object = engine::CreateGameObject("Worker");
      const engine::Vec3 at = station->transform().position();
      object->transform().localPosition = {at.x - 0.5f, at.y - 0.5f, 0};
      auto* agent = object->AddComponent<WorkerPathfinder>();
      agent->maxSpeed = 3;
      worker = object->AddComponent<Worker>();
      worker->moveSpeed = 3;
      worker->rideSpeed = 6;
      auto* carry = engine::CreateGameObject("Carry", &object->transform());
      auto* token = carry->AddComponent<Resource>();
      token->spriteRenderer = carry->AddComponent<engine::SpriteRenderer>();
      carry->SetActive(false);
      worker->carryResource = token;
      auto* cart = engine::CreateGameObject("Cart", &object->transform());
      cart->SetActive(false);
      worker->railCart = cart;
      auto* tool = engine::CreateGameObject("Tool", &object->transform());
      tool->SetActive(false);
      worker->workAnimation = tool;
    }
    worker->SwitchStateToWorking(station);
    station->stationWorkerManager->AddWorker(worker);
  }

  engine::Runtime runtime_;
  StationManager* stations_ = nullptr;
  TrackController* tracks_ = nullptr;
};

void BM_LevelFrame(benchmark::State& state) {
  BusyLevel level;
  for (auto _ : state) level.Frame();
  state.SetItemsProcessed(state.iterations());
  level.CountStates(state);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
