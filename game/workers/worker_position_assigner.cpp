/*
 * Replaces a station's working positions with the local x and y of the Worker figures under this
 * object, once per switch-on.
 */
#include "game/workers/worker_position_assigner.h"

#include "engine/core/game_object.h"
#include "game/workers/worker.h"
#include "game/world/station_worker_manager.h"

namespace game {

void WorkerPositionAssigner::Fields(engine::FieldVisitor& v) { RB_FIELD(v, assignWorkers); }

void WorkerPositionAssigner::Update() {
  if (!assignWorkers) return;
  // Cleared before the manager lookup, so the request is used up even when no manager is found.
  assignWorkers = false;
  auto* manager = GetComponent<StationWorkerManager>();
  if (!manager) return;
  std::vector<engine::Vec2> positions;
  for (const Worker* figure : gameObject()->GetComponentsInChildren<Worker>(true)) {
    const engine::Vec3 local = figure->transform().localPosition;
    positions.push_back({local.x, local.y});
  }
  manager->workingPositions = std::move(positions);
}

}  // namespace game
