#pragma once

// Builds tiny level scenes in code for the game's unit tests and benchmarks: a catalogue, the
// managers, stations with their ledgers, canvases, tokens and projects, tracks, workers and
// projects. What is added goes into one creation batch, so the creation hooks run in creation
// order when Build() is called (the catalogue first, as a level file lists it); what is added
// after Build() wakes at once, as each component is added. CodeLevel, below, is a level with its own runtime over it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/nav/path_agent.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/projects/project.h"
#include "game/projects/railroad_project.h"
#include "game/projects/track.h"
#include "game/projects/track_controller.h"
#include "game/workers/worker.h"
#include "game/workers/worker_assigner.h"
#include "game/workers/worker_manager.h"
#include "game/workers/worker_pathfinder.h"
#include "game/world/resource_manager.h"
#include "game/world/shortcut_controller.h"
#include "game/world/station.h"
#include "game/world/station_canvas.h"
#include "game/world/station_manager.h"
#include "game/world/station_resource_manager.h"
#include "game/world/station_worker_manager.h"

namespace testing_support {

// The parts of one built station.
template <class S = game::Station>
struct StationParts {
  S* station = nullptr;
  game::StationWorkerManager* workers = nullptr;
  game::StationResourceManager* ledger = nullptr;
  game::StationCanvas* canvas = nullptr;
  game::StationProject* stationProject = nullptr;
  game::RailroadProject* railroad = nullptr;
  std::vector<game::Resource*> tokens;
  engine::GameObject* object() const { return station->gameObject(); }
};

struct StationOptions {
  std::size_t tokens = 4;
  std::size_t signs = 2;  // needed-signs and in-site signs each
  bool stationProject = true;
  bool startsBuilt = true;
  bool railroad = true;
  bool canvas = true;
  engine::Vec2 resourceBase{0, 0};
  std::vector<engine::Vec2> workingPositions{{0, 1}};
  std::vector<float> timeToWorkerPickUp{0.3f, 0.2f};
  float moneyPerMinute = 0;
  float maxGoldStored = 0;

  // Only the worker manager and the ledger: what worker behaviour needs of a station.
  static StationOptions Bare(std::vector<engine::Vec2> workingPositions) {
    StationOptions options;
    options.tokens = 0;
    options.signs = 0;
    options.stationProject = false;
    options.railroad = false;
    options.canvas = false;
    options.resourceBase = {0.5f, 0.5f};
    options.workingPositions = std::move(workingPositions);
    options.timeToWorkerPickUp = {};
    return options;
  }
};

class LevelBuilder {
 public:
  LevelBuilder() : batch_(std::make_unique<engine::CreationBatch>()) {}

  // Ends the batch: every creation hook runs, in creation order.
  void Build() { batch_.reset(); }

  game::ResourceManager* Catalogue(std::vector<game::ResourceTypes> kinds) {
    auto* catalogue = engine::CreateGameObject("Resources")->AddComponent<game::ResourceManager>();
    for (game::ResourceTypes kind : kinds) {
      const std::string name(game::ToString(kind));
      catalogue->resourceInformation.push_back(
          {kind, "resources/" + name, "resources/" + name + "_iso", "ui/" + name, "GT-" + name});
    }
    catalogue->resourcesUsed = std::move(kinds);
    return catalogue;
  }

  game::StationManager* Stations() { return One(stations_, "Stations"); }
  game::TrackController* Tracks() { return One(tracks_, "Tracks"); }
  game::WorkerAssigner* Assigner() { return One(assigner_, "Assigner"); }
  game::ShortcutController* Shortcuts() { return One(shortcuts_, "Shortcuts"); }
  game::WorkerManager* Roster() { return One(roster_, "Roster"); }

  template <class S = game::Station, class L = game::StationResourceManager>
  StationParts<S> AddStation(const std::string& name, engine::Vec2 at, StationOptions options = {}) {
    StationParts<S> parts;
    engine::GameObject* object = engine::CreateGameObject(name);
    object->transform().localPosition = {at.x, at.y, 0};
    parts.station = object->AddComponent<S>();
    parts.workers = object->AddComponent<game::StationWorkerManager>();
    parts.ledger = object->AddComponent<L>();
    parts.station->stationWorkerManager = parts.workers;
    parts.station->stationResourceManager = parts.ledger;
    if (options.stationProject) {
      parts.stationProject = object->AddComponent<game::StationProject>();
      parts.station->stationProject = parts.stationProject;
      parts.stationProject->myStation = parts.station;
      parts.stationProject->startsBuilt = options.startsBuilt;
    }
    if (options.railroad) {
      parts.railroad = object->AddComponent<game::RailroadProject>();
      parts.railroad->myStation = parts.station;
      parts.station->railroadProject = parts.railroad;
    }
    parts.workers->workingPositions = options.workingPositions;
    parts.workers->timeToWorkerPickUp = options.timeToWorkerPickUp;
    parts.ledger->moneyPerMinute = options.moneyPerMinute;
    parts.ledger->maxGoldStored = options.maxGoldStored;

    engine::GameObject* base = Child(object, "ResourceBase");
    base->transform().localPosition = {options.resourceBase.x, options.resourceBase.y, 0};
    parts.ledger->resourceBase = base;
    for (std::size_t i = 0; i < options.tokens; ++i) {
      engine::GameObject* token = Child(base, "Token" + std::to_string(i));
      auto* resource = token->AddComponent<game::Resource>();
      resource->spriteRenderer = token->AddComponent<engine::SpriteRenderer>();
      parts.ledger->placedResources.emplace_back(resource);
      parts.tokens.push_back(resource);
    }
    for (std::size_t i = 0; i < options.signs; ++i) {
      AddSign(Child(object, "NeededSign" + std::to_string(i)), parts.ledger->neededSignObjects,
              parts.ledger->neededSignIcons, parts.ledger->neededSignNumber);
      AddSign(Child(object, "InSiteSign" + std::to_string(i)), parts.ledger->inSiteSignObjects,
              parts.ledger->inSiteSignIcons, parts.ledger->inSiteSignNumber);
    }

    if (options.canvas) AddCanvas(parts);
    Stations()->allStations.emplace_back(parts.station);
    return parts;
  }

  template <class S>
  static void AddCanvas(StationParts<S>& parts) {
    engine::GameObject* canvasObject = Child(parts.object(), "Canvas");
    parts.canvas = canvasObject->AddComponent<game::StationCanvas>();
    parts.canvas->assignedWorkerCount = Child(canvasObject, "WorkerCount")->AddComponent<engine::Text>();
    parts.canvas->projectFill = Child(canvasObject, "ProjectFill")->AddComponent<engine::Image>();
    engine::GameObject* money = Child(canvasObject, "Money");
    parts.canvas->moneyAmountObj = money;
    parts.canvas->moneyAmountText = money->AddComponent<engine::Text>();
    parts.canvas->moneyFill = Child(canvasObject, "MoneyFill")->AddComponent<engine::Image>();
    parts.canvas->confirmArrow = Child(canvasObject, "ConfirmArrow");
    parts.station->stationCanvas = parts.canvas;
  }

  // A built track is built from the start (its own first-frame set-up shows it so).
  game::Track* AddTrack(game::Station* a, game::Station* b, float length, bool built, bool aqueduct = false,
                        std::vector<engine::Vec2> steps = {}) {
    engine::GameObject* object =
        engine::CreateGameObject("Track" + std::to_string(Tracks()->tracks.size() + Tracks()->scenarioTracks.size()));
    game::Track* track = aqueduct ? object->AddComponent<game::Aqueduct>() : object->AddComponent<game::Track>();
    track->trackSprite = object->AddComponent<engine::MeshRenderer>();
    track->connectedSite0 = a;
    track->connectedSite1 = b;
    track->length = length;
    track->startsBuilt = built;
    track->trackBuilt = built;
    track->trackSteps = std::move(steps);
    (aqueduct ? Tracks()->scenarioTracks : Tracks()->tracks).emplace_back(track);
    return track;
  }

  // A worker with a path agent and, hidden, a carried token, a rail cart and a work tool.
  template <class W = game::Worker>
  W* AddWorker(const std::string& name, engine::Vec3 at, float moveSpeed = 5,
               std::optional<float> rideSpeed = std::nullopt) {
    engine::GameObject* object = engine::CreateGameObject(name);
    object->transform().localPosition = at;
    auto* agent = object->AddComponent<game::WorkerPathfinder>();
    auto* worker = object->AddComponent<W>();
    worker->pathfinder = agent;
    worker->workerPathfinder = agent;
    worker->moveSpeed = moveSpeed;
    worker->rideSpeed = rideSpeed.value_or(moveSpeed);
    engine::GameObject* carried = Child(object, "Carried");
    auto* token = carried->AddComponent<game::Resource>();
    token->spriteRenderer = carried->AddComponent<engine::SpriteRenderer>();
    carried->SetActive(false);
    worker->carryResource = token;
    worker->railCart = Child(object, "Cart");
    worker->railCart->SetActive(false);
    worker->workAnimation = Child(object, "Tool");
    worker->workAnimation->SetActive(false);
    return worker;
  }

  game::Project* AddProject(game::Station* station, std::vector<game::ProjectResources> cost, float workTime) {
    auto* project = Child(station->gameObject(), "Project")->AddComponent<game::Project>();
    project->resourcesForProject = std::move(cost);
    project->projectWorkTime = workTime;
    project->myStation = station;
    return project;
  }

  // Puts a worker straight into the working state at a station, as if it had walked there.
  template <class S>
  static void PlaceWorker(game::Worker* worker, const StationParts<S>& at) {
    worker->assignedStation = at.station;
    worker->currentState = game::Worker::WorkerState::working;
    at.workers->AddWorker(worker);
  }

  static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    return engine::CreateGameObject(name, &parent->transform());
  }

 private:
  static void AddSign(engine::GameObject* sign, std::vector<engine::Ref<engine::GameObject>>& objects,
                      std::vector<engine::Ref<engine::SpriteRenderer>>& icons,
                      std::vector<engine::Ref<engine::Text>>& numbers) {
    objects.emplace_back(sign);
    icons.emplace_back(sign->AddComponent<engine::SpriteRenderer>());
    numbers.emplace_back(LevelBuilder::Child(sign, "Number")->AddComponent<engine::Text>());
  }

  // The level's one manager of a kind, made on first use.
  template <class T>
  static T* One(T*& slot, const char* objectName) {
    if (!slot) slot = engine::CreateGameObject(objectName)->AddComponent<T>();
    return slot;
  }

  std::unique_ptr<engine::CreationBatch> batch_;
  game::StationManager* stations_ = nullptr;
  game::TrackController* tracks_ = nullptr;
  game::WorkerAssigner* assigner_ = nullptr;
  game::ShortcutController* shortcuts_ = nullptr;
  game::WorkerManager* roster_ = nullptr;
};

// Steps the runtime by whole frames of a fixed length.
inline void RunFrames(engine::Runtime& runtime, int frames, float frame = 1.f / 60.f) {
  for (int i = 0; i < frames; ++i) runtime.Tick(frame);
}

inline void RunSeconds(engine::Runtime& runtime, double seconds, float frame = 1.f / 60.f) {
  RunFrames(runtime, static_cast<int>(seconds / frame + 0.5), frame);
}

}  // namespace testing_support

namespace game::testing {

// A tiny level with its own runtime: a catalogue of wood, metal and sand, the level's managers,
// bare stations (StationOptions::Bare) and workers. Each Add runs its creation hooks before it
// returns, once its fields are set. Frames are 1/60 s.
class CodeLevel {
 public:
  static constexpr float kFrame = 1.f / 60;

  CodeLevel() {
    builder_.Build();
    engine::CreationBatch batch;
    catalogue = builder_.Catalogue({ResourceTypes::wood, ResourceTypes::metal, ResourceTypes::sand});
    stations = builder_.Stations();
    tracks = builder_.Tracks();
    shortcuts = builder_.Shortcuts();
    roster = builder_.Roster();
  }

  Station* AddStation(const std::string& name, engine::Vec2 at,
                      std::vector<engine::Vec2> workingPositions = {{0, -0.5f}}) {
    engine::CreationBatch batch;
    return builder_.AddStation(name, at, testing_support::StationOptions::Bare(std::move(workingPositions))).station;
  }

  Track* AddTrack(Station* a, Station* b, float length, bool built, std::vector<engine::Vec2> steps = {}) {
    engine::CreationBatch batch;
    return builder_.AddTrack(a, b, length, built, false, std::move(steps));
  }

  template <class W = Worker>
  W* AddWorker(engine::Vec3 at, float moveSpeed = 4, float rideSpeed = 4) {
    engine::CreationBatch batch;
    return builder_.AddWorker<W>("Worker", at, moveSpeed, rideSpeed);
  }

  // A worker standing at its station, already working there (as after its first walk).
  template <class W = Worker>
  W* AddWorkingWorker(Station* station, engine::Vec3 at) {
    W* worker = AddWorker<W>(at);
    station->stationWorkerManager->AddWorker(worker);
    worker->assignedStation = station;
    worker->currentState = Worker::WorkerState::working;
    return worker;
  }

  Project* AddProject(Station* station, std::vector<ProjectResources> cost, float workTime) {
    engine::CreationBatch batch;
    return builder_.AddProject(station, std::move(cost), workTime);
  }

  static StationResourceManager& Ledger(Station* station) { return *station->stationResourceManager; }

  void Tick(int frames = 1) { testing_support::RunFrames(runtime, frames, kFrame); }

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

 private:
  testing_support::LevelBuilder builder_;
};

}  // namespace game::testing
