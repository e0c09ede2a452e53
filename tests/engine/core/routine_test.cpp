/*
 * Tests coroutines that a component starts and the Runtime resumes during its ticks. Waiter's
 * coroutines use the different kinds of wait and log the frame or step count at which they
 * resumed; the tests start some, tick a set number of frames and compare the log. Further tests
 * stop a routine by its handle, or through its owner, and check that it no longer runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {
namespace {

class Waiter : public Component {
  RB_COMPONENT(Waiter)

 public:
  std::vector<std::string> log;
  bool flag = false;

  Routine Seconds(double s) {
    log.push_back("begin");
    co_await WaitSeconds(s);
    log.push_back("seconds@" + std::to_string(Time::frameCount));
  }
  Routine Realtime(double s) {
    co_await WaitRealtime(s);
    log.push_back("realtime@" + std::to_string(Time::frameCount));
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      log.push_back("frame@" + std::to_string(Time::frameCount));
    }
  }
  Routine Fixed(int n) {
    for (int i = 0; i < n; ++i) co_await NextFixedStep();
    log.push_back("fixed@" + std::to_string(Time::fixedStepCount));
  }
  Routine Until() {
    // The condition reads flag through this whenever it is checked, so setting it between ticks
    // ends the wait in the next tick.
    co_await WaitUntil([this] { return flag; });
    log.push_back("until@" + std::to_string(Time::frameCount));
  }
  Routine Forever() {
    // Has no end of its own; it runs until it is stopped.
    for (;;) {
      co_await NextFrame();
      log.push_back("tick");
    }
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void Frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) runtime.Tick(dt);
  }
  Runtime runtime;
  // Must stay below runtime: members are initialised in the order they are declared, and this one
  // creates an object.
  Waiter* w = CreateGameObject("w")->AddComponent<Waiter>();
};

TEST_F(RoutineTest, StartRunsUpToTheFirstWaitInsideTheCall) {
  w->StartRoutine(w->Seconds(1));
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, ZeroSecondsStillYieldsToTheNextFrame) {
  w->StartRoutine(w->Seconds(0));
  EXPECT_EQ(w->log.size(), 1u);
  Frames(1);
  EXPECT_EQ(w->log.back(), "seconds@1");
}

TEST_F(RoutineTest, GameTimeWaitsStopAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
  w->StartRoutine(w->Seconds(0.5));
  w->StartRoutine(w->Realtime(0.5));
  // Half a second is 30 ticks: the real-time wait ends at frame 30, during the pause, while the
  // game-time wait gains nothing from the 40 paused frames and ends at 40 + 30 = 70.
  Time::timeScale = 0;
  Frames(40);
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "realtime@30"}));
  Time::timeScale = 1;
  Frames(30);
  EXPECT_EQ(w->log.back(), "seconds@70");
}

TEST_F(RoutineTest, SecondsAreCountedInGameTime) {
  w->StartRoutine(w->Seconds(1));
  Frames(59);
  EXPECT_EQ(w->log.size(), 1u);
  Frames(1);
  EXPECT_EQ(w->log.back(), "seconds@60");
}

TEST_F(RoutineTest, FixedStepWaitsFollowGameTimeInStepsOfTwoHundredths) {
  w->StartRoutine(w->Fixed(5));  // 0.1 s of game time
  Frames(5, 0.0125f);  // 0.0625 s: three steps
  EXPECT_TRUE(w->log.empty());
  Frames(3, 0.0125f);  // 0.1 s: the fifth step
  EXPECT_EQ(w->log, (std::vector<std::string>{"fixed@5"}));
  Time::timeScale = 0;
  const auto steps = Time::fixedStepCount;
  Frames(10);
  EXPECT_EQ(Time::fixedStepCount, steps) << "no fixed steps while paused";
}

TEST_F(RoutineTest, FrameAndConditionWaits) {
  w->StartRoutine(w->Frames(2));
  w->StartRoutine(w->Until());
  Frames(3);
  // Three frames have passed by now, so the condition first holds in the fourth.
  w->flag = true;
  Frames(1);
  EXPECT_EQ(w->log, (std::vector<std::string>{"frame@1", "frame@2", "until@4"}));
}

TEST_F(RoutineTest, StoppedByHandleNeverResumes) {
  auto handle = w->StartRoutine(w->Forever());
  Frames(2);
  EXPECT_TRUE(handle.IsRunning());
  w->StopRoutine(handle);
  Frames(2);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(w->log.size(), 2u);
  EXPECT_EQ(runtime.routines().Count(), 0u) << "a stopped routine's frame is freed";
}

TEST_F(RoutineTest, StopsWhenItsOwnerIsDeactivatedOrDestroyed) {
  auto viaDeactivation = w->StartRoutine(w->Forever());
  Frames(1);
  // Deactivation stops the routine at once, before any tick; the destruction further down is
  // checked after the frame ends.
  w->gameObject()->SetActive(false);
  EXPECT_FALSE(viaDeactivation.IsRunning());
  w->gameObject()->SetActive(true);
  Frames(2);
  EXPECT_EQ(w->log.size(), 1u) << "reactivation does not revive it";

  auto viaDestroy = w->StartRoutine(w->Forever());
  Destroy(w->gameObject());
  Frames(1);
  EXPECT_FALSE(viaDestroy.IsRunning());
  Frames(2);
  EXPECT_EQ(runtime.routines().Count(), 0u);
}

TEST_F(RoutineTest, AnotherComponentCanOwnTheRoutine) {
  auto* owner = CreateGameObject("owner")->AddComponent<Waiter>();
  // The coroutine writes to w's log but belongs to owner, whose destruction ends it although w
  // lives on.
  auto handle = owner->StartRoutine(w->Forever());
  Destroy(owner->gameObject());
  Frames(3);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(w->log.size(), 1u) << "resumed once in the frame the owner was destroyed, then never";
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  w->gameObject()->SetActive(false);
  // An inactive object still gives back a handle, one that is not running.
  auto handle = w->StartRoutine(w->Forever());
  EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
}  // namespace engine
