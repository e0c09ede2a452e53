/*
 * Lets the player drag workers to a station with the mouse. AssignWorker adds to the dragged list
 * and starts the drag; Update then moves the marker, and on release either delivers to the station
 * snapped to or cancels. EnteredStation and ExitedStation keep snapStation current meanwhile. The
 * selection images go off when the drag leaves a station and come back when it ends either way.
 */
#include "game/workers/worker_assigner.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/sounds_controller.h"
#include "game/world/station.h"
#include "game/world/station_manager.h"
#include "game/world/station_worker_manager.h"
#include "game/workers/worker.h"
#include "game/workers/worker_selector.h"

namespace game {

void WorkerAssigner::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, mouseFollower);
  RB_FIELD(v, mouseFollowerHelper);
  RB_FIELD(v, assigningWorkersText);
  RB_FIELD(v, workerImage);
  RB_FIELD(v, circle);
  RB_FIELD(v, currentlyAssigningWorkers);
  RB_FIELD(v, shouldFollow);
  RB_FIELD(v, startingStation);
  RB_FIELD(v, startingWorker);
  RB_FIELD(v, snapStation);
  RB_FIELD(v, mainCamera);
  RB_FIELD(v, currentlyInStation);
}

void WorkerAssigner::Start() {
  mainCamera = engine::Camera::main();
  ShowDragMarker(false);
}

void WorkerAssigner::ShowDragMarker(bool show) {
  if (mouseFollower) mouseFollower->SetActive(show);
  if (mouseFollowerHelper) mouseFollowerHelper->SetActive(show);
}

bool WorkerAssigner::IsBeingDragged(const Worker* worker) const {
  return std::any_of(currentlyAssigningWorkers.begin(), currentlyAssigningWorkers.end(),
                     [worker](const engine::Ref<Worker>& dragged) { return dragged.get() == worker; });
}

void WorkerAssigner::AssignWorker(Worker* worker) {
  if (!worker) return;
  if (worker->highlight) worker->highlight->SetActive(true);
  currentlyAssigningWorkers.push_back(worker);
  if (assigningWorkersText) assigningWorkersText->text = std::to_string(currentlyAssigningWorkers.size());
  shouldFollow = true;
  ShowDragMarker(true);
  // DeliverWorkers leaves snapStation set, so without this reset a new drag would begin snapped to
  // the last target and a release would deliver there.
  snapStation.reset();
  if (workerImage && worker->spriteRenderer) workerImage->sprite = worker->spriteRenderer->sprite;
}

void WorkerAssigner::Update() {
  if (!shouldFollow) return;
  if (mouseFollower) {
    engine::Vec3 at;
    if (snapStation) {
      at = snapStation->transform().position();
    } else if (mainCamera) {
      at = mainCamera->ScreenToWorldPoint(engine::Input::mousePosition());
    }
    at.z = 0;
    mouseFollower->transform().SetPosition(at);
  }
  if (!engine::Input::GetMouseButtonUp(0)) return;
  // Must run before either ending below, since both empty the list that says whose highlight is
  // on.
  for (const auto& worker : currentlyAssigningWorkers)
    if (worker && worker->highlight) worker->highlight->SetActive(false);
  if (Station* station = snapStation.get()) {
    DeliverWorkers(station);
  } else {
    CancelDrag();
  }
}

void WorkerAssigner::CancelDrag() {
  // Nothing has been moved during the drag, so dropping the list is enough to leave the workers at
  // their stations.
  currentlyAssigningWorkers = {};
  shouldFollow = false;
  ShowDragMarker(false);
  if (auto* stations = StationManager::instance()) stations->UpdateAllStationWorkerCount();
  startingStation.reset();
  startingWorker.reset();
  FinishedDelivering();
}

void WorkerAssigner::DeliverWorkers(Station* station) {
  int delivered = 0;
  for (const auto& ref : currentlyAssigningWorkers) {
    Worker* worker = ref.get();
    if (!worker) continue;
    // The old station is read before SwitchStateToWorking overwrites assignedStation; that method
    // leaves the stations' worker lists to its caller.
    if (Station* from = worker->assignedStation.get(); from && from->stationWorkerManager)
      from->stationWorkerManager->RemoveWorker(worker);
    if (station->stationWorkerManager) station->stationWorkerManager->AddWorker(worker);
    worker->SwitchStateToWorking(station);
    // Workers destroyed during the drag are skipped, so this count can be smaller than the list.
    ++delivered;
  }
  if (assigningWorkersText) assigningWorkersText->text = std::to_string(delivered);
  shouldFollow = false;
  ShowDragMarker(false);
  startingStation.reset();
  if (auto* stations = StationManager::instance()) stations->UpdateAllStationWorkerCount();
  currentlyAssigningWorkers = {};
  if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(kAssignCue);
  FinishedDelivering();
}

void WorkerAssigner::EnteredStation(Station* station) {
  if (!shouldFollow) return;
  currentlyInStation = true;
  snapStation = station;
}

engine::Routine WorkerAssigner::ExitedStation() { return ExitedStationTask(this); }

// Works through a reference instead of this, because the assigner may be destroyed during the
// wait.
engine::Routine WorkerAssigner::ExitedStationTask(engine::Ref<WorkerAssigner> self) {
  if (!self) co_return;
  self->currentlyInStation = false;
  co_await engine::NextFrame();
  WorkerAssigner* assigner = self.get();
  if (!assigner) co_return;
  // The frame's wait lets an enter event follow the exit. Going straight from station A to B,
  // EnteredStation raises the flag and snaps to B in between, so B is kept; with no new station
  // the snap is dropped.
  if (assigner->shouldFollow && !assigner->currentlyInStation) assigner->snapStation.reset();
  assigner->currentlyInStation = false;
  // Only a drag that holds workers hides the images; a pointer merely passing over a station
  // leaves them on.
  if (!assigner->currentlyAssigningWorkers.empty()) assigner->FinishedSelecting();
}

void WorkerAssigner::FinishedSelecting() { EnableAllSelectionImages(false); }

void WorkerAssigner::FinishedDelivering() { EnableAllSelectionImages(true); }

void WorkerAssigner::EnableAllSelectionImages(bool enable) {
  for (auto* selector : engine::FindObjectsOfType<WorkerSelector>()) selector->EnableSelectionImage(enable);
}

}  // namespace game
