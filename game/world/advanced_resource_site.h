#pragma once

#include <vector>

#include "game/core/resource_types.h"
#include "game/projects/project.h"
#include "game/world/station.h"
#include "game/world/station_resource_manager.h"

namespace game {

class AdvancedResourceSite;

// A workshop's ledger: it requests one product's inputs at a time and never gives them away.
class AdvanceResourceSiteResourceManager : public StationResourceManager {
  RB_COMPONENT(AdvanceResourceSiteResourceManager)

 public:
  // run-time:
  engine::Ref<AdvancedResourceSite> myAdvancedResourceSite;

  void Fields(engine::FieldVisitor& v) override;
  void FillResourcesToBring() override;
  // Only the product is ever offered to other stations.
  bool HasUnusedResource(ResourceTypes resourceType) const override;
};

// Turns delivered inputs into one product, one per work time.
class AdvancedResourceSite : public Station {
  RB_COMPONENT(AdvancedResourceSite)

 public:
  engine::Ref<AdvanceResourceSiteResourceManager> myResourceManager;
  float workTime = 0;
  ResourceTypes makingResource = ResourceTypes::wood;
  std::vector<ProjectResources> resourcesForProject;  // the inputs of one product

  // run-time:
  bool hasNeededResources = false;
  float resourceGatheringTime = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  bool Working(Worker* worker) override;
  void CheckIfThereAreMissingResources();
  // No input is still being sent for.
  bool CheckIfResourcesToBringAreEmpty() const;

 protected:
  void MakeResource();
};

}  // namespace game
