#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/progression/gem_rules.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

struct ItemInfo;
class TweenAnimator;

// The lucky wheel: a spin costs gems, more with each spin of the day; the segment under the
// pointer when the wheel stops hands out an item of its kind or 100 gems.
class LuckyWheel : public engine::Component {
  RB_COMPONENT(LuckyWheel)

 public:
  static constexpr const char* kCurrentDayKey = "CurrentDay";
  static constexpr const char* kTimesSpinnedKey = "TimesSpinned";

  engine::Ref<engine::Button> spinButton;
  engine::Ref<TweenAnimator> spinButtonAnimator;
  engine::Ref<TweenAnimator> claimButton;
  engine::Ref<TweenAnimator> wheel;
  engine::Ref<TweenAnimator> gemsWinScreen;
  engine::Ref<TweenAnimator> workerWinScreen;
  engine::Ref<TweenAnimator> stationWinScreen;
  engine::Ref<TweenAnimator> trainWinScreen;
  engine::Ref<engine::Image> worker;
  engine::Ref<engine::Image> station;
  engine::Ref<engine::Image> train;
  engine::Ref<TweenAnimator> arrow;
  // Hidden while the wheel turns and while its prize waits: the panel cannot close then, and a
  // button that does nothing only leaves a child tapping.
  engine::Ref<engine::GameObject> closeButton;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Text>
      gemsText;  // on the gems screen: how many (a spin's price comes back when nothing is left to win)
  float startingStrenthMin = 540;
  float startingStrenthMax = 900;
  float speedIncreaseTime = 1;
  float speedDecreaseTime = 3;
  float degreesToRotateArrow = 45;
  std::int32_t startingPrice = 10;
  std::int32_t priceIncrease = 5;
  std::int32_t currentPrice = 0;
  std::int32_t currentPrizeIndex = 0;
  ItemInfo* winPrize = nullptr;  // owned by the shared catalogue
  std::int32_t winGems = 0;      // gems the last spin gave

  // Today's day of the month for tests; empty: the local calendar's.
  static std::function<std::int32_t()>& Today();

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  // "PressedSpinButton", "PressedClaimButton": the two buttons; "Open", "Close": the panel.
  void OnMessage(std::string_view method, std::string_view argument) override;

  void PressedSpinButton();
  void PressedClaimButton();
  bool spinning() const { return spinning_; }
  bool waitingForClaim() const { return claiming_; }

 private:
  engine::Routine SpinAnimation();
  void ShowWinScreen();
  TweenAnimator* PrizeScreen() const;
  WheelPricing Pricing() const { return {startingPrice, priceIncrease}; }

  bool spinning_ = false;
  bool claiming_ = false;
  engine::RoutineHandle spin_;
};

}  // namespace game
