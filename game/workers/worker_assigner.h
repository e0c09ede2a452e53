#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/mono_singleton.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class Station;
class Worker;

// Coordinates dragging workers from one station to another: a marker with the worker's picture
// follows the pointer, snaps onto a station that accepts workers, and releasing the pointer hands
// the dragged workers to that station (or cancels the drag when there is none).
class WorkerAssigner : public MonoSingleton<WorkerAssigner> {
  RB_COMPONENT(WorkerAssigner)

 public:
  engine::Ref<engine::GameObject> mouseFollower;        // the marker
  engine::Ref<engine::GameObject> mouseFollowerHelper;  // the connector line
  engine::Ref<engine::Text> assigningWorkersText;
  engine::Ref<engine::Image> workerImage;
  engine::Ref<engine::Image> circle;

  // run-time:
  std::vector<engine::Ref<Worker>> currentlyAssigningWorkers;
  bool shouldFollow = false;
  engine::Ref<Station> startingStation;
  engine::Ref<Worker> startingWorker;
  engine::Ref<Station> snapStation;
  engine::Ref<engine::Camera> mainCamera;
  bool currentlyInStation = false;

  static constexpr const char* kAssignCue = "GT-worker-assign";

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  void AssignWorker(Worker* worker);
  void EnteredStation(Station* station);
  // Started by a station's or a worker selector's pointer-exit handler, owned by that component.
  engine::Routine ExitedStation();
  void DeliverWorkers(Station* station);
  void FinishedSelecting();
  void FinishedDelivering();

  bool IsBeingDragged(const Worker* worker) const;

 private:
  // The task keeps a reference rather than `this`, so a destroyed assigner ends it quietly.
  static engine::Routine ExitedStationTask(engine::Ref<WorkerAssigner> self);
  void ShowDragMarker(bool show);
  void CancelDrag();
  void EnableAllSelectionImages(bool enable);
};

}  // namespace game
