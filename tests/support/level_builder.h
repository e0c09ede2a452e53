#pragma once

// Builds tiny level scenes in code for the game's unit tests: a catalogue, the managers, stations
// with their ledgers, canvases, tokens and projects, tracks and plain workers. Everything is
// created in one creation batch, so the creation hooks run in creation order when Build() is
// called (the catalogue first, as a level file lists it).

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
#include "game/workers/worker_pathfinder.h"
#include "game/world/resource_manager.h"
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
  bool startsBuilt = true;
  bool railroad = true;
  std::vector<engine::Vec2> workingPositions{{0, 1}};
  std::vector<float> timeToWorkerPickUp{0.3f, 0.2f};
  float moneyPerMinute = 0;
  float maxGoldStored = 0;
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

  game::StationManager* Stations() {
    if (!stations_) stations_ = engine::CreateGameObject("Stations")->AddComponent<game::StationManager>();
    return stations_;
  }

  game::TrackController* Tracks() {
    if (!tracks_) tracks_ = engine::CreateGameObject("Tracks")->AddComponent<game::TrackController>();
    return tracks_;
  }

  game::WorkerAssigner* Assigner() {
    if (!assigner_) assigner_ = engine::CreateGameObject("Assigner")->AddComponent<game::WorkerAssigner>();
    return assigner_;
  }

  template <class S = game::Station, class L = game::StationResourceManager>
  StationParts<S> AddStation(const std::string& name, engine::Vec2 at, StationOptions options = {}) {
    StationParts<S> parts;
    engine::GameObject* object = engine::CreateGameObject(name);
    object->transform().localPosition = {at.x, at.y, 0};
    parts.station = object->AddComponent<S>();
    parts.workers = object->AddComponent<game::StationWorkerManager>();
    parts.ledger = object->AddComponent<L>();
    parts.stationProject = object->AddComponent<game::StationProject>();
    parts.station->stationWorkerManager = parts.workers;
    parts.station->stationResourceManager = parts.ledger;
    parts.station->stationProject = parts.stationProject;
    parts.stationProject->myStation = parts.station;
    parts.stationProject->startsBuilt = options.startsBuilt;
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

    engine::GameObject* canvasObject = Child(object, "Canvas");
    parts.canvas = canvasObject->AddComponent<game::StationCanvas>();
    parts.canvas->assignedWorkerCount = Child(canvasObject, "WorkerCount")->AddComponent<engine::Text>();
    parts.canvas->projectFill = Child(canvasObject, "ProjectFill")->AddComponent<engine::Image>();
    engine::GameObject* money = Child(canvasObject, "Money");
    parts.canvas->moneyAmountObj = money;
    parts.canvas->moneyAmountText = money->AddComponent<engine::Text>();
    parts.canvas->moneyFill = Child(canvasObject, "MoneyFill")->AddComponent<engine::Image>();
    parts.canvas->confirmArrow = Child(canvasObject, "ConfirmArrow");
    parts.station->stationCanvas = parts.canvas;

    Stations()->allStations.emplace_back(parts.station);
    return parts;
  }

  game::Track* AddTrack(game::Station* a, game::Station* b, float length, bool built, bool aqueduct = false) {
    engine::GameObject* object =
        engine::CreateGameObject("Track" + std::to_string(Tracks()->tracks.size() + Tracks()->scenarioTracks.size()));
    game::Track* track = aqueduct ? object->AddComponent<game::Aqueduct>() : object->AddComponent<game::Track>();
    track->trackSprite = object->AddComponent<engine::MeshRenderer>();
    track->connectedSite0 = a;
    track->connectedSite1 = b;
    track->lengh = length;
    track->startsBuilt = built;
    (aqueduct ? Tracks()->scenarioTracks : Tracks()->tracks).emplace_back(track);
    return track;
  }

  // A worker with a path agent and a hidden carried token, standing at `at`.
  game::Worker* AddWorker(const std::string& name, engine::Vec2 at, float moveSpeed = 5) {
    engine::GameObject* object = engine::CreateGameObject(name);
    object->transform().localPosition = {at.x, at.y, 0};
    auto* worker = object->AddComponent<game::Worker>();
    auto* agent = object->AddComponent<game::WorkerPathfinder>();
    worker->pathfinder = agent;
    worker->workerPathfinder = agent;
    worker->moveSpeed = moveSpeed;
    worker->rideSpeed = moveSpeed;
    engine::GameObject* carried = Child(object, "Carried");
    auto* token = carried->AddComponent<game::Resource>();
    token->spriteRenderer = carried->AddComponent<engine::SpriteRenderer>();
    carried->SetActive(false);
    worker->carryResource = token;
    return worker;
  }

  // Puts a worker straight into the working state at a station, as if it had walked there.
  template <class S>
  static void PlaceWorker(game::Worker* worker, const StationParts<S>& at) {
    worker->assignedStation = at.station;
    worker->currenState = game::Worker::WorkerState::working;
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

  std::unique_ptr<engine::CreationBatch> batch_;
  game::StationManager* stations_ = nullptr;
  game::TrackController* tracks_ = nullptr;
  game::WorkerAssigner* assigner_ = nullptr;
};

// Steps the runtime by whole frames of a fixed length.
inline void RunFrames(engine::Runtime& runtime, int frames, float frame = 1.f / 60.f) {
  for (int i = 0; i < frames; ++i) runtime.Tick(frame);
}

inline void RunSeconds(engine::Runtime& runtime, double seconds, float frame = 1.f / 60.f) {
  RunFrames(runtime, static_cast<int>(seconds / frame + 0.5), frame);
}

}  // namespace testing_support
