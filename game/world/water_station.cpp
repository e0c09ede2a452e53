/*
 * Tops up a worker's water on each Working call, then returns whatever the base Station's own work
 * step answers.
 */
#include "game/world/water_station.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/workers/worker.h"
#include "game/workers/worker_status.h"

namespace game {

void WaterStation::Fields(engine::FieldVisitor& v) {
  StationFields(v);
  RB_FIELD(v, fillPerSecond);
}

bool WaterStation::Working(Worker* worker) {
  // Scaled by frame time: 0.5 per second adds 0.01 in a 0.02 s frame.
  if (worker && worker->workerStatus && worker->workerStatus->statusType == WorkerStatus::StatusType::water)
    worker->workerStatus->FillAmount(fillPerSecond * engine::Time::deltaTime, true);
  return Station::Working(worker);
}

}  // namespace game
