#pragma once

#include "game/world/station.h"

namespace game {

// Refills the water of the workers standing at it, built or not.
class WaterStation : public Station {
  RB_COMPONENT(WaterStation)

 public:
  float fillPerSecond = 0;  // in the need's 0..1 scale

  void Fields(engine::FieldVisitor& v) override;
  bool Working(Worker* worker) override;
};

}  // namespace game
