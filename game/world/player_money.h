#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "game/core/mono_singleton.h"
#include "game/world/coin_balance.h"

namespace engine {
class Text;
}

namespace game {

class TweenAnimator;

// The level's coin balance on screen. Trains bring money in; workers, trains and market purchases
// pay with it. The balance and its rules are the CoinBalance it is built on.
class PlayerMoney : public MonoSingleton<PlayerMoney>, public CoinBalance {
  RB_COMPONENT(PlayerMoney)

 public:
  std::int32_t startingAmount = 0;
  engine::Ref<engine::Text> moneyAmount;
  engine::Ref<TweenAnimator> bgTween;  // entry 0 plays when a payment is refused (the counter shakes)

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
