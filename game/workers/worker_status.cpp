#include "game/workers/worker_status.h"

#include <array>

#include "engine/core/game_object.h"
#include "game/workers/worker.h"

namespace game {

std::span<const std::string_view> EnumNames(WorkerStatus::StatusType) {
  static constexpr std::array<std::string_view, 3> names = {"none", "water", "all"};
  return names;
}

void WorkerStatus::Fields(engine::FieldVisitor& v) {
  v.Field("statusType", statusType);
  v.Field("myWorker", myWorker);
}

void WorkerStatus::Start() {
  Worker* worker = gameObject()->GetComponentInParent<Worker>();
  myWorker = worker;
  if (!worker) return;
  worker->workerStatus = this;
  if (worker->statusResistance == StatusType::water || worker->statusResistance == StatusType::all) {
    worker->workerStatus.reset();
    engine::Destroy(gameObject());
  }
}

}  // namespace game
