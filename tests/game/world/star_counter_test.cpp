/*
 * Drives a StarCounter with its text label frame by frame and compares the label with the real
 * balance. A payment lowers starPoints at once while the label follows over about a second,
 * whereas ChangeStarAmount updates both immediately. Tests therefore check the balance straight
 * after a call and the label only after ticking the runtime.
 */
#include "game/world/star_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"

namespace game {
namespace {

class StarCounterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* go = engine::CreateGameObject("Stars");
    label = go->AddComponent<engine::Text>();
    stars = go->AddComponent<StarCounter>();
    stars->starAmount = label;
    stars->starPoints = 25;
    // One frame lets the label take up the 25 before a test makes its first payment.
    runtime.Tick(kFrame);
  }
  // The label after every frame in which it changed, until it shows `last`.
  std::vector<int> ShownUntil(int last) {
    std::vector<int> shown;
    // The first reading is kept even if the label has not moved yet, so the list may begin with
    // the old balance. The cap of 600 frames, ten seconds at this rate, ends the loop if the
    // number never comes.
    for (int i = 0; i < 600 && (shown.empty() || shown.back() != last); ++i) {
      runtime.Tick(kFrame);
      const int now = std::stoi(label->text);
      if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    return shown;
  }
  static constexpr float kFrame = 1.0f / 60;
  engine::Runtime runtime;
  engine::Text* label = nullptr;
  StarCounter* stars = nullptr;
};

TEST_F(StarCounterTest, APaymentCountsTheLabelDownOverAboutASecond) {
  EXPECT_EQ(label->text, "25");
  EXPECT_TRUE(stars->TryPayingStars(10));
  EXPECT_EQ(stars->starPoints, 15);
  EXPECT_EQ(label->text, "25");

  const std::vector<int> shown = ShownUntil(15);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), 15);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LT(shown[i], shown[i - 1]);
  EXPECT_GE(shown.size(), 9u);  // steps through the numbers rather than jumping

  for (int i = 0; i < 10; ++i) runtime.Tick(kFrame);
  EXPECT_EQ(label->text, "15");
}

TEST_F(StarCounterTest, TheCountDownTakesAboutASecondAtAnyFrameRate) {
  for (float frame : {1.0f / 30, 1.0f / 60, 1.0f / 120}) {
    // Puts the balance back to 25, so each frame rate counts the same 10 stars. The value falls as
    // 25 - 10t and is floored, so 15 appears just after 0.9 s.
    stars->ChangeStarAmount(25 - stars->starPoints);
    ASSERT_TRUE(stars->TryPayingStars(10));
    double seconds = 0;
    while (label->text != "15" && seconds < 5) {
      runtime.Tick(frame);
      seconds += frame;
    }
    // The label floors, so it reaches the final number a little before the full second.
    EXPECT_GT(seconds, 0.85) << "frame " << frame;
    EXPECT_LT(seconds, 1.05) << "frame " << frame;
  }
}

TEST_F(StarCounterTest, ALargePaymentAt60FpsEndsExactlyOnTheNewBalance) {
  stars->ChangeStarAmount(1000 - stars->starPoints);
  ASSERT_TRUE(stars->TryPayingStars(997));
  int lowest = 1000;
  for (int i = 0; i < 90; ++i) {
    runtime.Tick(kFrame);
    // Taking the minimum over every frame catches a dip below 3 that a later frame would have
    // corrected.
    lowest = std::min(lowest, std::stoi(label->text));
  }
  EXPECT_EQ(label->text, "3");
  EXPECT_EQ(lowest, 3) << "the label never shows less than the balance";
}

TEST_F(StarCounterTest, AShortBalanceRefusesWithoutAnyCountDown) {
  EXPECT_FALSE(stars->TryPayingStars(26));
  EXPECT_EQ(stars->starPoints, 25);
  for (int i = 0; i < 5; ++i) runtime.Tick(kFrame);
  EXPECT_EQ(label->text, "25");
  // Paying exactly the whole balance is allowed; only one star more is refused.
  EXPECT_TRUE(stars->TryPayingStars(25));
  EXPECT_EQ(stars->starPoints, 0);
}

TEST_F(StarCounterTest, AnotherChangeDuringACountDownLeavesTheLabelOnTheBalance) {
  ASSERT_TRUE(stars->TryPayingStars(10));
  for (int i = 0; i < 21; ++i) runtime.Tick(kFrame);  // odd: the count-downs' frames would differ
  ASSERT_TRUE(stars->TryPayingStars(5));               // a second gate while the first counts down
  std::vector<int> shown = ShownUntil(10);
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LT(shown[i], shown[i - 1]);  // no flicker
  // A second and a half is enough for either count-down to end, so a leftover one aiming at 15
  // would show up here.
  for (int i = 0; i < 90; ++i) runtime.Tick(kFrame);
  EXPECT_EQ(label->text, "10");

  ASSERT_TRUE(stars->TryPayingStars(4));
  runtime.Tick(kFrame);
  // The count-down is heading for 10 - 4 = 6 when two stars are added, and the label has to end on
  // 8, not on 6.
  stars->ChangeStarAmount(2);
  for (int i = 0; i < 90; ++i) runtime.Tick(kFrame);
  EXPECT_EQ(label->text, "8");
}

TEST_F(StarCounterTest, ChangingTheAmountShowsItAtOnce) {
  stars->ChangeStarAmount(3);
  EXPECT_EQ(label->text, "28");
  stars->ChangeStarAmount(-8);
  EXPECT_EQ(stars->starPoints, 20);
  EXPECT_EQ(label->text, "20");
}

}  // namespace
}  // namespace game
