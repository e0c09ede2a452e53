#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace game {

class AqueductProject;
class Project;
class RailroadProject;
class StationCanvas;
class StationProject;
class StationResourceManager;
class StationWorkerManager;
class Worker;

// A place where workers stand and work. It runs a queue of projects (the first is worked on),
// keeps a resource ledger and reacts to the pointer: holding it picks up its workers one by one
// for dragging, clicking it opens its project menu or chooses it as a planned track's far end.
class Station : public engine::Component {
  RB_COMPONENT(Station)

 public:
  enum class StationType : std::int32_t { basic = 0, resourceGathering = 1, advancedResource = 2, objective = 3, waterStation = 4 };

  std::string specialID;
  StationType stationType = StationType::basic;
  engine::Ref<StationCanvas> stationCanvas;
  engine::Ref<StationWorkerManager> stationWorkerManager;
  engine::Ref<StationResourceManager> stationResourceManager;
  engine::Ref<engine::SpriteRenderer> stationBase;
  engine::Ref<engine::Animator> pulsateAnimation;
  engine::Ref<StationProject> stationProject;
  engine::Ref<RailroadProject> railroadProject;
  engine::Ref<AqueductProject> aqueductProject;
  bool dontBuildTrack = false;
  bool workerPickupAllowed = true;
  bool workerDeliveryAllowed = true;

  // run-time:
  bool pointerIsOver = false;
  float currentWorkTimeLeft = 0;
  std::vector<engine::Ref<Project>> currentProjects;
  bool stationSelectableForTracks = false;
  bool canStartRailroadProject = false;
  bool stationHasTrainAssigned = false;
  bool gatherWorkers = false;
  float timeFromLastWorker = 0;

  static constexpr std::string_view kPulsateParameter = "Pulsate";

  void Fields(engine::FieldVisitor& v) override;

  // Creation: wires the canvas, worker manager and ledger to this station.
  void Awake() override;
  void Start() override {}
  // Picks workers while the pointer is held on the station.
  void Update() override;

  bool HandlesPointer() const override { return true; }
  void OnPointerClick(const engine::PointerEventData&) override;
  void OnPointerEnter(const engine::PointerEventData&) override;
  void OnPointerExit(const engine::PointerEventData&) override;
  void OnPointerDown(const engine::PointerEventData&) override;
  void OnPointerUp(const engine::PointerEventData&) override;

  // Called every frame by each working worker; true while the worker does visible work.
  virtual bool Working(Worker* worker);
  void StartProject(Project* newProject);
  // Starts the railroad (or, while an aqueduct is planned, the aqueduct) project towards the far
  // end named by the track controller.
  void StartRailroadProject();
  // Works off one frame of the first project.
  void ProgressProject(float efficiency);
  // One frame of work on the paid first project, completing it once no time is left; true when
  // it completed.
  bool WorkOnPaidProject(float efficiency);

  Project* FirstProject() const;
  bool StationProjectCompleted() const;
  // The canvas's project fill bar, when the station has one.
  void SetProjectFill(float amount);

 protected:
  void StationFields(engine::FieldVisitor& v);
  void CompleteProject();
  bool CanSelectWorker() const;
  void WorkerSelected();
  // The planning network has a track between the planning start station and this one.
  bool HasPlannedTrack() const;
};

inline constexpr std::array<std::string_view, 5> kStationTypeNames = {"basic", "resourceGathering", "advancedResource",
                                                                      "objective", "waterStation"};
inline std::span<const std::string_view> EnumNames(Station::StationType) { return kStationTypeNames; }

}  // namespace game
