#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CostRefusal;
class Level;
class TweenAnimator;

// A star gate on the level map: paid once with stars, it opens its level and reveals the map
// area behind it, and stays open on every later visit.
class LevelsUnlockButton : public engine::Component {
  RB_COMPONENT(LevelsUnlockButton)

 public:
  std::string levelToUnlock;
  engine::Ref<Level> levelToUnlockObj;
  std::int32_t costToUnlock = 0;
  std::string buttonName;
  engine::Ref<TweenAnimator> animator;
  engine::Ref<engine::GameObject> ObjectAppearsWhenUnlocked;
  engine::Ref<engine::Text> costLabel;  // shows costToUnlock, so the cost is written once
  engine::Ref<CostRefusal> refusal;     // says how many stars are missing

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  // "Clicked": the gate's button.
  void OnMessage(std::string_view method, std::string_view argument) override;

  void Clicked();
  bool opened() const { return opened_; }

 private:
  void Reveal();
  bool opened_ = false;
};

// Buys the special level with gems, once.
class BuyLevelButton : public engine::Component {
  RB_COMPONENT(BuyLevelButton)

 public:
  std::int32_t price = 0;
  engine::Ref<Level> level;
  engine::Ref<engine::Text> priceLabel;  // shows price, so the price is written once
  engine::Ref<CostRefusal> refusal;      // says how many gems are missing

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  // "TryToBuy": the buy button.
  void OnMessage(std::string_view method, std::string_view argument) override;

  void TryToBuy();

 private:
  bool LevelShipped() const;
};

}  // namespace game
