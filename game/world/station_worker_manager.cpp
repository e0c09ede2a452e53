/*
 * Keeps the list of workers assigned to a station and hands out standing places in rotation. Start
 * asks the scene's WorkerManager for the starting workers, passing this component along as the one
 * they belong to. Changes to the list are shown on the station's canvas when both station and
 * canvas exist; without them the list still works.
 */
#include "game/world/station_worker_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/workers/worker.h"
#include "game/workers/worker_manager.h"
#include "game/workers/worker_selector.h"
#include "game/world/station.h"
#include "game/world/station_canvas.h"

namespace game {

void StationWorkerManager::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, workingPositions);
  RB_FIELD(v, timeToWorkerPickUp);
  RB_FIELD(v, startingWorkers);
  RB_FIELD(v, assignedWorkers);
  RB_FIELD(v, myStation);
  RB_FIELD(v, lastUsedPos);
}

void StationWorkerManager::Start() {
  if (startingWorkers <= 0) return;
  auto* roster = WorkerManager::instance();
  if (!roster) {
    engine::Log::Error("StationWorkerManager: no WorkerManager in the scene to spawn the starting workers");
    return;
  }
  const engine::Vec3 at = transform().position();
  // All of them spawn at one point, half a unit lower in x and y: a station at (4, 2) spawns them
  // at (3.5, 1.5).
  for (std::int32_t i = 0; i < startingWorkers; ++i) roster->SpawnAndAssignWorker(this, {at.x - 0.5f, at.y - 0.5f, at.z});
}

void StationWorkerManager::AddWorker(Worker* worker) {
  // The list grows before the canvas calls, so whatever they read from it includes the newcomer. A
  // worker added twice holds two entries, and RemoveWorker drops one per call.
  assignedWorkers.emplace_back(worker);
  if (StationCanvas* canvas = myStation ? myStation->stationCanvas.get() : nullptr) {
    canvas->CheckAssignedWorkerBGColor();
    canvas->UpdateWorkerText();
  }
}

void StationWorkerManager::RemoveWorker(Worker* worker) {
  if (assignedWorkers.empty()) return;
  const auto found = std::find(assignedWorkers.begin(), assignedWorkers.end(), worker);
  // Erasing at end() is undefined, hence the check.
  if (found != assignedWorkers.end()) assignedWorkers.erase(found);
  if (StationCanvas* canvas = myStation ? myStation->stationCanvas.get() : nullptr) canvas->UpdateWorkerText();
}

engine::Vec2 StationWorkerManager::GetWorkingPosition() {
  const engine::Vec3 at = transform().position();
  if (workingPositions.empty()) {
    engine::Log::Error("StationWorkerManager: a station without working positions cannot receive workers");
    return {at.x, at.y};
  }
  // The index moves before it is used: with three positions and a start at 0, the calls return
  // entries 1, 2, 0, 1.
  lastUsedPos += 1;
  // A copied, shorter list may leave the index past its end.
  if (lastUsedPos >= static_cast<std::int32_t>(workingPositions.size()) || lastUsedPos < 0) lastUsedPos = 0;
  return engine::Vec2{at.x, at.y} + workingPositions[static_cast<std::size_t>(lastUsedPos)];
}

void StationWorkerManager::EnableWorkerSelection(bool enable) {
  for (const auto& ref : assignedWorkers)
    if (Worker* worker = ref.get(); worker && worker->workerSelector) worker->workerSelector->EnableSelectionImage(enable);
}

}  // namespace game
