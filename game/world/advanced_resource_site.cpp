/*
 * Runs a workshop that turns delivered inputs into one product over time. Station and resource
 * manager work as a pair: the station checks the store and asks for inputs, and the manager
 * records what is to be brought and what may be taken away. Once built, the site repeats a cycle:
 * check the inputs, count down while someone works, use up the inputs, add the product, check
 * again. Awake links the manager back to the site, and without that link the manager adds no
 * inputs to its requests.
 */
#include "game/world/advanced_resource_site.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/flow/tutorial_controller.h"
#include "game/workers/worker.h"
#include "game/world/resource_site.h"

namespace game {

void AdvanceResourceSiteResourceManager::Fields(engine::FieldVisitor& v) {
  LedgerFields(v);
  RB_FIELD(v, myAdvancedResourceSite);
}

void AdvanceResourceSiteResourceManager::FillResourcesToBring() {
  StationResourceManager::FillResourcesToBring();
  const AdvancedResourceSite* site = myAdvancedResourceSite.get();
  // One product's inputs at a time, and only when none of them is still being sent for.
  if (!site || !site->StationProjectCompleted() || !site->CheckIfResourcesToBringAreEmpty()) return;
  // The full recipe is added, not the shortfall: with 3 needed and 1 in the store, 3 are added.
  for (const auto& input : site->resourcesForProject) resourcesToBring[input.resourceType] += input.amount;
}

// Only the product is offered as unused, which keeps inputs waiting in the store from being taken
// away. Without a linked site the base rule decides alone.
bool AdvanceResourceSiteResourceManager::HasUnusedResource(ResourceTypes resourceType) const {
  const AdvancedResourceSite* site = myAdvancedResourceSite.get();
  if (site && resourceType != site->makingResource) return false;
  return StationResourceManager::HasUnusedResource(resourceType);
}

void AdvancedResourceSite::Fields(engine::FieldVisitor& v) {
  StationFields(v);
  RB_FIELD(v, myResourceManager);
  RB_FIELD(v, workTime);
  RB_FIELD(v, makingResource);
  RB_FIELD(v, resourcesForProject);
  RB_FIELD(v, hasNeededResources);
  RB_FIELD(v, resourceGatheringTime);
}

void AdvancedResourceSite::Awake() {
  Station::Awake();
  if (myResourceManager) myResourceManager->myAdvancedResourceSite = this;
}

void AdvancedResourceSite::Start() {
  Station::Start();
  resourceGatheringTime = workTime;
  CheckIfThereAreMissingResources();
}

void AdvancedResourceSite::CheckIfThereAreMissingResources() {
  if (!StationProjectCompleted() || !myResourceManager) return;
  for (const auto& input : resourcesForProject) {
    // The first input that falls short settles the matter, as the request made below covers the
    // whole recipe.
    if (myResourceManager->resourcesInSite[input.resourceType] < input.amount) {
      hasNeededResources = false;
      myResourceManager->FillResourcesToBring();
      return;
    }
  }
  hasNeededResources = true;
}

bool AdvancedResourceSite::CheckIfResourcesToBringAreEmpty() const {
  if (!myResourceManager) return true;
  for (const auto& input : resourcesForProject)
    if (myResourceManager->resourcesToBring[input.resourceType] > 0) return false;
  return true;
}

// The result says whether to show the work animation. Production is reached only when the base
// class had no work of its own for this call and the workshop is finished.
bool AdvancedResourceSite::Working(Worker* worker) {
  // Building the workshop itself shows no work animation; a later project of the finished
  // workshop does.
  if (Station::Working(worker) || !StationProjectCompleted()) return StationProjectCompleted();
  // Checked again on every call, so the countdown never advances on an outdated
  // hasNeededResources.
  CheckIfThereAreMissingResources();
  if (!hasNeededResources) {
    // A store that is exactly full sends nobody for inputs.
    if (worker && myResourceManager &&
        myResourceManager->AllResourcesCountInSite() != static_cast<std::int32_t>(myResourceManager->placedResources.size()))
      worker->TryToBringNeededResource();
    return false;
  }
  resourceGatheringTime -= engine::Time::deltaTime;
  // The bar shows the share done: with a workTime of 10 and 4 left, it is 1 - 4 / 10 = 0.6.
  SetProjectFill(1 - resourceGatheringTime / workTime);
  if (resourceGatheringTime < 0) {
    resourceGatheringTime = workTime;
    MakeResource();
  }
  return true;
}

void AdvancedResourceSite::MakeResource() {
  if (!StationProjectCompleted() || !myResourceManager) return;
  // The amounts are subtracted without a check here; Working calls this only after finding every
  // input in the store.
  for (const auto& input : resourcesForProject) myResourceManager->resourcesInSite[input.resourceType] -= input.amount;
  PlayMadeResourceCue(makingResource);
  if (auto* tutorial = TutorialController::instance()) tutorial->ResourceGathered(makingResource);
  SetProjectFill(0);
  hasNeededResources = false;
  myResourceManager->AddResource(makingResource);
  // Runs after the inputs are gone and the product is stored, so the next batch is requested at
  // once and hasNeededResources matches the new stock.
  CheckIfThereAreMissingResources();
}

}  // namespace game
