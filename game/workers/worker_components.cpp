#include "game/workers/worker_components.h"

#include "engine/core/component_registry.h"
#include "game/workers/worker.h"
#include "game/workers/worker_assigner.h"
#include "game/workers/worker_assigner_helper.h"
#include "game/workers/worker_manager.h"
#include "game/workers/worker_pathfinder.h"
#include "game/workers/worker_position_assigner.h"
#include "game/workers/worker_selector.h"
#include "game/workers/worker_status.h"

namespace game {

void RegisterWorkerComponents() {
  engine::ComponentRegistry::Register<Worker>();
  engine::ComponentRegistry::Register<WorkerAssigner>();
  engine::ComponentRegistry::Register<WorkerSelector>();
  engine::ComponentRegistry::Register<WorkerAssignerHelper>();
  engine::ComponentRegistry::Register<WorkerPositionAssigner>();
  engine::ComponentRegistry::Register<WorkerPathfinder>();
  engine::ComponentRegistry::Register<WorkerManager>();
  engine::ComponentRegistry::Register<WorkerStatus>();
  engine::ComponentRegistry::Register<StatusWater>();
}

}  // namespace game
