#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "game/world/mono_singleton.h"

namespace engine {
class Text;
}

namespace game {

class TweenAnimator;

// The level's coin balance. Trains bring money in; workers, trains and market purchases pay
// with it. moneyGathered totals what was earned, for the money objective and analytics.
class PlayerMoney : public MonoSingleton<PlayerMoney> {
  RB_COMPONENT(PlayerMoney)

 public:
  std::int32_t startingAmout = 0;
  engine::Ref<engine::Text> moneyAmount;
  engine::Ref<TweenAnimator> bgTween;  // entry 0 plays when a payment is refused (the counter shakes)
  std::int32_t moneyGathered = 0;      // payments do not lower it
  std::int32_t playerCurrentMoney = 0;

  static constexpr const char* kRefusedCue = "GT-not-enough-coins";

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  void AddMoney(int amount);
  // Pays only when the balance covers the whole amount; a refusal animates the money panel.
  bool TryPaying(int amount);

 private:
  void ShowBalance();
};

}  // namespace game
