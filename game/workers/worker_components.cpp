#include "game/workers/worker_components.h"

#include "engine/core/component_registry.h"
#include "game/workers/worker.h"
#include "game/workers/worker_assigner.h"
#include "game/workers/worker_assigner_helper.h"
#include "game/workers/worker_manager.h"
#include "game/workers/worker_pathfinder.h"
#include "game/workers/worker_position_assigner.h"
#include "game/workers/worker_selector.h"
#include "game/workers/special_workers.h"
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
  engine::ComponentRegistry::Register<WorkerSDesertLocal>();
  engine::ComponentRegistry::Register<WorkerSMiner>();
  engine::ComponentRegistry::Register<WorkerSEntertainer>();
  engine::ComponentRegistry::Register<WorkerSManager>();
  engine::ComponentRegistry::Register<WorkerSRunner>();
  engine::ComponentRegistry::Register<WorkerSStrongman>();
  engine::ComponentRegistry::Register<WorkerSLazyBrother>();
  engine::ComponentRegistry::Register<WorkerSWaterCarrier>();
}

}  // namespace game
