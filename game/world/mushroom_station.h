#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/routine.h"
#include "game/world/station.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

// Shows a mushroom that grows one step each time its feeding project completes; the last step
// wins the level.
class MushroomStation : public Station {
  RB_COMPONENT(MushroomStation)

 public:
  engine::Ref<engine::GameObject> mushroom;  // its transform grows
  std::vector<float> growSteps;              // target horizontal scale per step index
  engine::Ref<engine::Text> stageCounter;

  // run-time:
  std::int32_t currentStep = 0;

  static constexpr const char* kGrowCue = "GT-mushroom-grow";
  static constexpr std::int32_t kShownSteps = 5;

  void Fields(engine::FieldVisitor& v) override;
  void GrowMushroom();
  // Advances currentStep before its first wait.
  engine::Routine Growing();
};

}  // namespace game
