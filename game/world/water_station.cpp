#include "game/world/water_station.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/workers/worker.h"
#include "game/workers/worker_status.h"

namespace game {

namespace {

// The need has no refill operation yet; this becomes status.FillAmount(amount, true) with it.
void RefillFromStation(WorkerStatus& /*status*/, float /*amount*/) {}

}  // namespace

void WaterStation::Fields(engine::FieldVisitor& v) {
  StationFields(v);
  v.Field("fillPerSecond", fillPerSecond);
}

bool WaterStation::Working(Worker* worker) {
  if (worker && worker->workerStatus && worker->workerStatus->statusType == WorkerStatus::StatusType::water)
    RefillFromStation(*worker->workerStatus, fillPerSecond * engine::Time::deltaTime);
  return Station::Working(worker);
}

}  // namespace game
