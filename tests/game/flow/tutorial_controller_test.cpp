/*
 * Runs a tutorial and two helper fingers in a bare runtime, and checks when gestures happen, when
 * they stop and how added money arrives. The fixture wires the fingers into the tutorial; each
 * test then starts a help cycle by finger index and advances time in 0.1 s ticks. Gesture times
 * are read back from the recording subclass, while the drag test watches the alpha of a hand
 * sprite instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/tutorial_controller.h"
#include "game/presentation/tween_animator.h"
#include "game/world/player_money.h"

namespace game {
namespace {

// Notes the real time of every gesture.
class RecordingFinger : public HelperFinger {
  RB_COMPONENT(RecordingFinger)

 public:
  std::vector<double> performedAt;
  // The base call comes first, so the real gesture still plays and the recording only adds a
  // timestamp.
  void Perform(engine::Vec2 startPos, engine::Vec2 endPos) override {
    HelperFinger::Perform(startPos, endPos);
    performedAt.push_back(engine::Time::realtimeSinceStartup);
  }
};

// Counts the money hook.
class CountingTutorial : public TutorialController {
  RB_COMPONENT(CountingTutorial)

 public:
  // Holds the sum of the amounts, not the number of calls.
  int added = 0;
  void AddedMoney(int amount) override { added += amount; }
};

class TutorialControllerTest : public ::testing::Test {
 protected:
  TutorialControllerTest() {
    // The batch stays open until the constructor ends, so `helperFingers` is filled before it
    // closes.
    engine::CreationBatch batch;
    tutorial = engine::CreateGameObject("Tutorial")->AddComponent<CountingTutorial>();
    for (int i = 0; i < 2; ++i) {
      fingers.push_back(engine::CreateGameObject("Finger")->AddComponent<RecordingFinger>());
      tutorial->helperFingers.emplace_back(fingers.back());
    }
  }
  void Seconds(double seconds) {
    // Rounding matters because a product just under a whole number would be truncated to one tick
    // too few; 1.2 s gives 12 ticks.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) runtime.Tick(0.1f);
  }
  // Gesture times relative to `from`, rounded to the frame.
  static std::vector<double> Since(const std::vector<double>& times, double from) {
    std::vector<double> out;
    // Ticks of 0.1f add up with a small error; rounding to tenths turns about 5.000001 into 5, so
    // the vectors can be compared exactly.
    for (double t : times) out.push_back(std::round((t - from) * 10) / 10);
    return out;
  }

  engine::Runtime runtime;
  CountingTutorial* tutorial = nullptr;
  std::vector<RecordingFinger*> fingers;
};

TEST_F(TutorialControllerTest, TheFingerRepeatsInRealTimeAlsoWhileTheGameIsPaused) {
  for (float scale : {1.f, 0.f}) {
    // Each pass counts from zero, which is why the closing check expects 3 and not 6.
    fingers[0]->performedAt.clear();
    engine::Time::timeScale = scale;
    const double start = engine::Time::realtimeSinceStartup;
    // The first gesture comes after the 5 s wait, later ones every 2 + 5 = 7 s: 5, 12, 19. The
    // next would be at 26 s.
    tutorial->StartNewCheckForHelp(0, {1, 2}, {3, 4}, 2, 5);
    Seconds(20);
    EXPECT_EQ(Since(fingers[0]->performedAt, start), (std::vector<double>{5, 12, 19})) << "time scale " << scale;
    EXPECT_EQ(fingers[0]->transform().position().x, 3);  // the drag ends at the finger's own object
    tutorial->StopCurrentCheckForHelp(0);
  }
  // These ten seconds cover the 26 s mark, where a cycle still running would add a fourth gesture.
  Seconds(10);
  EXPECT_EQ(fingers[0]->performedAt.size(), 3u);  // stopped
}

TEST_F(TutorialControllerTest, ANewHelpCycleCancelsTheOldOneBeforeItsFirstGesture) {
  tutorial->StartNewCheckForHelp(0, {0, 0}, {1, 1}, 1, 3);
  Seconds(2);
  // The old cycle was due at 3 s and is replaced at 2 s, although the new one uses another finger.
  tutorial->StartNewCheckForHelp(1, {0, 0}, {1, 1}, 1, 3);
  Seconds(8);
  EXPECT_TRUE(fingers[0]->performedAt.empty());
  EXPECT_EQ(fingers[1]->performedAt.size(), 2u);  // at 3 and 7 s of the new cycle
}

// A drag whose gesture ends with a complete event goes back to rest there instead of waiting on
// the target until the next gesture; one without the event keeps its hand up.
TEST_F(TutorialControllerTest, ADragFingerRestsWhenItsGestureEndsWithACompleteEvent) {
  for (bool completeEvent : {true, false}) {
    SCOPED_TRACE(completeEvent ? "with complete event" : "without");
    engine::SpriteRenderer* hand;
    {
      engine::CreationBatch batch;
      engine::GameObject* handObject = engine::CreateGameObject("Hand");
      hand = handObject->AddComponent<engine::SpriteRenderer>();
      hand->color.a = 0;
      TweenData glide;
      glide.move = glide.changeAlpha = true;
      glide.alpha = 1;
      glide.duration = 1.5f;
      glide.performCompleteEvent = completeEvent;
      TweenData rest;
      rest.changeAlpha = rest.doNotWaitForComplete = true;
      rest.alpha = 0;
      rest.duration = 0.25f;
      auto* animator = handObject->AddComponent<TweenAnimator>();
      animator->data = {glide, rest};
      fingers[0]->finger = animator;
      // Index 1 is `rest` in the list above, the fade back to transparent.
      fingers[0]->lastStepIndex = 1;
    }
    runtime.Tick(0.1f);
    tutorial->StartNewCheckForHelp(0, {0, 0}, {3, 4}, 2, 0.1f);
    Seconds(1.2);
    // Without this check, a hand that never appeared would also pass the test for zero alpha
    // below.
    EXPECT_GT(hand->color.a, 0.5f);  // on its way
    // The glide starts near 0.1 s and lasts 1.5 s, and the fade takes 0.25 s, so both are over by
    // about 1.85 s, before this check at 2.2 s.
    Seconds(1);
    EXPECT_EQ(hand->color.a, completeEvent ? 0.f : 1.f);
    tutorial->StopCurrentCheckForHelp(0);
  }
}

TEST_F(TutorialControllerTest, MoneyAddedToThePlayerReachesTheLevelsTutorial) {
  PlayerMoney* money;
  {
    engine::CreationBatch batch;
    money = engine::CreateGameObject("Money")->AddComponent<PlayerMoney>();
  }
  runtime.Tick(0.1f);
  // Nothing here hands the tutorial to the money object, yet both amounts must reach its hook: 30
  // + 12 = 42.
  money->AddMoney(30);
  money->AddMoney(12);
  EXPECT_EQ(tutorial->added, 42);
  EXPECT_EQ(TutorialController::instance(), tutorial);
}

}  // namespace
}  // namespace game
