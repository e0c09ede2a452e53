/*
 * Makes the worker component types known to the engine's registry and ties the camera to worker
 * handling. The registration and the hook are set up in one call, while the hook's answer is
 * worked out afresh each time the camera code asks. It combines two sources of state, the station
 * manager and the drag coordinator.
 */
#include "game/workers/worker_components.h"

#include "engine/core/component_registry.h"
#include "game/presentation/camera_fitter.h"
#include "game/workers/special_workers.h"
#include "game/workers/worker.h"
#include "game/workers/worker_assigner.h"
#include "game/workers/worker_assigner_helper.h"
#include "game/workers/worker_manager.h"
#include "game/workers/worker_pathfinder.h"
#include "game/workers/worker_position_assigner.h"
#include "game/workers/worker_selector.h"
#include "game/workers/worker_status.h"
#include "game/world/station_manager.h"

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
  // The level camera holds still while the player picks or drags workers.
  CameraFitter::playerBusy = [] {
    // Both instances are looked up inside the lambda and captured by neither value nor reference,
    // so the hook follows whichever ones exist at the time. A missing one counts as not busy.
    const auto* stations = StationManager::instance();
    const auto* assigner = WorkerAssigner::instance();
    return (stations && stations->GatheringWorkers()) || (assigner && assigner->shouldFollow);
  };
}

}  // namespace game
