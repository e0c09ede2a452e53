#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/mono_singleton.h"
#include "game/world/star_balance.h"

namespace engine {
class Text;
}

namespace game {

// The star balance of the level map. The map rebuilds it on every visit; star gates pay with
// it, and a payment counts the shown number down over about a second.
class StarCounter : public MonoSingleton<StarCounter>, public StarBalance {
  RB_COMPONENT(StarCounter)

 public:
  engine::Ref<engine::Text> starAmount;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  // Negative amounts subtract; the label follows at once (a running count-down ends there).
  void ChangeStarAmount(int amount);
  // starPoints drops at once; only the label counts down. A second payment during a count-down
  // replaces it, so two count-downs never fight over the label.
  bool TryPayingStars(int starsToPay);
  // Shows a StarCountDown from startingValue to finishValue, frame by frame.
  engine::Routine LowerStarAmount(int startingValue, int finishValue);

 private:
  void Show(int value);

  engine::RoutineHandle countDown_;
};

}  // namespace game
