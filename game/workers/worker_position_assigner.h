#pragma once

#include "engine/core/component.h"

namespace game {

// Level-editing aid on a station's worker-manager object: switching `assignWorkers` on records
// the places of the worker figures placed under it as the station's working positions.
class WorkerPositionAssigner : public engine::Component {
  RB_COMPONENT(WorkerPositionAssigner)

 public:
  bool assignWorkers = false;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
};

}  // namespace game
