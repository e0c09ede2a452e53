/*
 * Checks PlayerMoney inside a small running scene, where a label shows the balance and a panel
 * tween marks a refused payment. The fixture puts the three components on one object and links
 * them, and both tests call StartWith before paying or earning.
 */
#include "game/world/player_money.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "game/presentation/tween_animator.h"

namespace game {
namespace {

class PlayerMoneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* go = engine::CreateGameObject("Money");
    label = go->AddComponent<engine::Text>();
    panel = go->AddComponent<TweenAnimator>();
    TweenData refused;
    // The tween serves as a probe: its begin event raises panelAnimations, so a test can count
    // refusals without looking at the animation itself.
    refused.performBeginEvent = true;
    panel->data.push_back(refused);
    panel->customBeginEvents.push_back([this] { ++panelAnimations; });
    money = go->AddComponent<PlayerMoney>();
    money->moneyAmount = label;
    money->bgTween = panel;
  }
  void StartWith(int amount) {
    // Set before the tick, because the label is expected to show this amount after that one frame.
    money->startingAmount = amount;
    runtime.Tick(1.0f / 60);
  }
  engine::Runtime runtime;
  engine::Text* label = nullptr;
  TweenAnimator* panel = nullptr;
  PlayerMoney* money = nullptr;
  int panelAnimations = 0;
};

TEST_F(PlayerMoneyTest, PaysTheWholeBalanceThenRefusesWithThePanelAnimation) {
  StartWith(50);
  EXPECT_EQ(label->text, "50");
  EXPECT_TRUE(money->TryPaying(50));
  EXPECT_EQ(money->playerCurrentMoney, 0);
  EXPECT_EQ(label->text, "0");
  EXPECT_EQ(panelAnimations, 0);

  EXPECT_FALSE(money->TryPaying(1));
  EXPECT_EQ(money->playerCurrentMoney, 0);
  EXPECT_EQ(label->text, "0");
  EXPECT_EQ(panelAnimations, 1);
}

TEST_F(PlayerMoneyTest, EarningsCountTowardsGatheredButPaymentsDoNotLowerIt) {
  StartWith(100);
  EXPECT_TRUE(money->TryPaying(40));
  money->AddMoney(30);
  money->AddMoney(30);
  EXPECT_EQ(money->playerCurrentMoney, 120);
  EXPECT_EQ(money->moneyGathered, 60);
  EXPECT_EQ(label->text, "120");
}

}  // namespace
}  // namespace game
