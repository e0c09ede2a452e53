#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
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

namespace game::testing {


// A tiny level built in code: a catalogue of wood, metal and sand, the level's managers, and
// helpers that add stations, tracks, workers and projects. Frames are 1/60 s. Tests and
// benchmarks build their levels with it.
class CodeLevel {
 public:
  static constexpr float kFrame = 1.f / 60;

  CodeLevel() {
    engine::CreationBatch batch;
    catalogue = engine::CreateGameObject("Resources")->AddComponent<ResourceManager>();
    for (ResourceTypes kind : {ResourceTypes::wood, ResourceTypes::metal, ResourceTypes::sand}) {
      const std::string name(ToString(kind));
      catalogue->resourceInformation.push_back({kind, "resources/" + name, "resources/" + name + "_iso", "ui/" + name, ""});
    }
    auto* managers = engine::CreateGameObject("Managers");
    stations = managers->AddComponent<StationManager>();
    tracks = managers->AddComponent<TrackController>();
    shortcuts = managers->AddComponent<ShortcutController>();
    roster = managers->AddComponent<WorkerManager>();
  }

  Station* AddStation(const std::string& name, engine::Vec2 at, std::vector<engine::Vec2> workingPositions = {{0, -0.5f}}) {
    engine::CreationBatch batch;
    auto* object = engine::CreateGameObject(name);
    object->transform().localPosition = {at.x, at.y, 0};
    auto* station = object->AddComponent<Station>();
    auto* workers = object->AddComponent<StationWorkerManager>();
    auto* ledger = object->AddComponent<StationResourceManager>();
    auto* base = engine::CreateGameObject("ResourceBase", &object->transform());
    base->transform().localPosition = {0.5f, 0.5f, 0};
    ledger->resourceBase = base;
    station->stationWorkerManager = workers;
    station->stationResourceManager = ledger;
    workers->workingPositions = std::move(workingPositions);
    stations->allStations.push_back(station);
    return station;
  }

  Track* AddTrack(Station* a, Station* b, float length, bool built, std::vector<engine::Vec2> steps = {}) {
    engine::CreationBatch batch;
    auto* track = engine::CreateGameObject("Track " + a->gameObject()->name() + b->gameObject()->name())
                      ->AddComponent<Track>();
    track->connectedSite0 = a;
    track->connectedSite1 = b;
    track->lengh = length;
    track->startsBuilt = built;
    track->trackBuilt = built;
    track->trackSteps = std::move(steps);
    tracks->tracks.push_back(track);
    return track;
  }

  // A worker with a path agent, a carried token, a rail cart and a work tool, all hidden.
  template <class W = Worker>
  W* AddWorker(engine::Vec3 at, float moveSpeed = 4, float rideSpeed = 4) {
    engine::CreationBatch batch;
    auto* object = engine::CreateGameObject("Worker");
    object->transform().localPosition = at;
    object->AddComponent<WorkerPathfinder>();
    auto* worker = object->AddComponent<W>();
    worker->moveSpeed = moveSpeed;
    worker->rideSpeed = rideSpeed;
    auto* carry = engine::CreateGameObject("Carry", &object->transform());
    carry->AddComponent<engine::SpriteRenderer>();
    auto* token = carry->AddComponent<Resource>();
    token->spriteRenderer = carry->GetComponent<engine::SpriteRenderer>();
    carry->SetActive(false);
    worker->carryResource = token;
    auto* cart = engine::CreateGameObject("Cart", &object->transform());
    cart->SetActive(false);
    worker->railCart = cart;
    auto* tool = engine::CreateGameObject("Tool", &object->transform());
    tool->SetActive(false);
    worker->workAnimation = tool;
    return worker;
  }

  // A worker standing at its station, already working there (as after its first walk).
  template <class W = Worker>
  W* AddWorkingWorker(Station* station, engine::Vec3 at) {
    W* worker = AddWorker<W>(at);
    station->stationWorkerManager->AddWorker(worker);
    worker->assignedStation = station;
    worker->currenState = Worker::WorkerState::working;
    return worker;
  }

  Project* AddProject(Station* station, std::vector<ProjectResources> cost, float workTime) {
    engine::CreationBatch batch;
    auto* project = engine::CreateGameObject("Project", &station->transform())->AddComponent<Project>();
    project->resourcesForProject = std::move(cost);
    project->projectWorkTime = workTime;
    project->myStation = station;
    return project;
  }

  static StationResourceManager& Ledger(Station* station) { return *station->stationResourceManager; }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Tick(kFrame);
  }

  // Ticks until the condition holds; false when it still does not after maxFrames.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 6000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      runtime.Tick(kFrame);
    }
    return condition();
  }

  engine::Runtime runtime;
  ResourceManager* catalogue = nullptr;
  StationManager* stations = nullptr;
  TrackController* tracks = nullptr;
  ShortcutController* shortcuts = nullptr;
  WorkerManager* roster = nullptr;
};

}  // namespace game::testing
