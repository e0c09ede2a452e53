#pragma once

#include <cstdint>

#include "game/core/resource_types.h"
#include "game/world/station.h"

namespace game {

// Plays the catalogue's made-resource cue of the kind.
void PlayMadeResourceCue(ResourceTypes kind);

// Gathers one kind out of nothing, one unit per work time, into its own ledger once built.
class ResourceSite : public Station {
  RB_COMPONENT(ResourceSite)

 public:
  float workTime = 0;
  ResourceTypes resourceType = ResourceTypes::wood;

  // run-time:
  std::int32_t resourcesGathered = 0;
  float resourceGatheringTime = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  bool Working(Worker* worker) override;
  // Every worker gathers into the same timer; true while the current unit is under way.
  bool Gather(float efficiency);

 protected:
  void FinishGatheringResource();
};

}  // namespace game
