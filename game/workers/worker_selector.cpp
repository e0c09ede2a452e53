#include "game/workers/worker_selector.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/sounds_controller.h"
#include "game/world/station.h"
#include "game/world/station_canvas.h"
#include "game/world/station_worker_manager.h"
#include "game/workers/worker.h"
#include "game/workers/worker_assigner.h"

namespace game {

void WorkerSelector::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, selectionImage);
  RB_FIELD(v, pointerIsOver);
  RB_FIELD(v, buttonDown);
  RB_FIELD(v, worker);
}

void WorkerSelector::Start() { worker = GetComponent<Worker>(); }

void WorkerSelector::Update() {
  if (!pointerIsOver || !buttonDown) return;  // the usual case, asked before any lookup
  auto* assigner = WorkerAssigner::instance();
  if (!worker || !assigner || assigner->IsBeingDragged(worker.get())) return;
  if (auto* sounds = SoundsController::instance()) sounds->PlayWorkerSelected();
  assigner->AssignWorker(worker.get());
  if (Station* station = worker->assignedStation.get()) {
    StationCanvas* canvas = station->stationCanvas.get();
    StationWorkerManager* workers = station->stationWorkerManager.get();
    if (canvas && canvas->assignedWorkerCount && workers)
      canvas->assignedWorkerCount->text = std::to_string(static_cast<int>(workers->assignedWorkers.size()) - 1);
  }
  assigner->startingStation.reset();
  assigner->startingWorker = worker;
  assigner->FinishedSelecting();
}

void WorkerSelector::EnableSelectionImage(bool enable) {
  if (selectionImage) selectionImage->SetEnabled(enable);
}

void WorkerSelector::OnPointerEnter(const engine::PointerEventData&) { pointerIsOver = true; }

void WorkerSelector::OnPointerExit(const engine::PointerEventData&) {
  pointerIsOver = false;
  // Leaving also drops the press, so coming back with the button still held does not start a drag.
  buttonDown = false;
  if (auto* assigner = WorkerAssigner::instance()) StartRoutine(assigner->ExitedStation());
}

void WorkerSelector::OnPointerDown(const engine::PointerEventData&) { buttonDown = true; }

void WorkerSelector::OnPointerUp(const engine::PointerEventData&) { buttonDown = false; }

}  // namespace game
