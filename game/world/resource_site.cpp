/*
 * Working gives the station's own projects the first claim on a worker, and gathers only when the
 * base class returns false and the station project is complete. Gather runs one shared countdown;
 * once it passes zero, a unit goes into the ledger if there is room and the countdown restarts.
 */
#include "game/world/resource_site.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/flow/tutorial_controller.h"
#include "game/presentation/sounds_controller.h"
#include "game/workers/worker.h"
#include "game/world/resource_manager.h"
#include "game/world/station_resource_manager.h"

namespace game {

void PlayMadeResourceCue(ResourceTypes kind) {
  const auto* catalogue = ResourceManager::instance();
  auto* sounds = SoundsController::instance();
  if (catalogue && sounds) sounds->PlayOneShot(catalogue->GetResourceByType(kind).resourceMadeClip);
}

void ResourceSite::Fields(engine::FieldVisitor& v) {
  StationFields(v);
  RB_FIELD(v, workTime);
  RB_FIELD(v, resourceType);
  RB_FIELD(v, resourcesGathered);
  RB_FIELD(v, resourceGatheringTime);
}

void ResourceSite::Start() {
  Station::Start();
  // The countdown starts full; left at 0, the first working frame could already finish a unit.
  resourceGatheringTime = workTime;
  if (stationResourceManager) stationResourceManager->DisplayResources();
}

bool ResourceSite::Working(Worker* worker) {
  if (Station::Working(worker)) return true;
  if (worker && StationProjectCompleted()) return Gather(worker->GetGatheringEfficiency());
  return false;
}

bool ResourceSite::Gather(float efficiency) {
  resourceGatheringTime -= engine::Time::deltaTime * efficiency;
  // With a workTime of 4 and 1 second left, the fill is 0.75.
  SetProjectFill(1 - resourceGatheringTime / workTime);
  if (resourceGatheringTime >= 0) return true;
  // A full store keeps the finished unit pending until a token is free again.
  const StationResourceManager* ledger = stationResourceManager.get();
  // The number of placed tokens is the capacity: with 6 tokens, a unit is added only while 5 or
  // fewer are in site.
  if (ledger && ledger->AllResourcesCountInSite() < static_cast<std::int32_t>(ledger->placedResources.size())) {
    FinishGatheringResource();
    // Time overshot below zero is dropped, so the next unit takes a full workTime.
    resourceGatheringTime = workTime;
  }
  return false;
}

void ResourceSite::FinishGatheringResource() {
  SetProjectFill(0);
  if (stationResourceManager) stationResourceManager->AddResource(resourceType);
  resourcesGathered += 1;
  PlayMadeResourceCue(resourceType);
  if (auto* tutorial = TutorialController::instance()) tutorial->ResourceGathered(resourceType);
}

}  // namespace game
