/*
 * Tests the tween engine itself: timing, easing, loops, ownership, killing, errors and delayed
 * calls. Tests start tweens on local floats and advance the runtime by a fixed number of frames,
 * 0.1 seconds each unless stated, so that expected values can be worked out by hand. The fixture
 * collects logged errors, since an exception in a tween callback ends up there and not in the
 * test. Exact comparisons are used where a tween has ended, tolerances while it is still moving.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
  }
  // The sink captures the fixture, so it has to be removed before the fixture and its error list
  // are destroyed.
  void TearDown() override { Log::ResetSink(); }

  void Run(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) runtime.Tick(dt);
  }
  // A float on `owner` tweened from its current value to `end`.
  Tween TweenValue(Object* owner, float& value, float end, float duration) {
    float* v = &value;
    return Tweens::To<float>(
        owner, [v] { return *v; }, [v](float x) { *v = x; }, end, duration);
  }

  Runtime runtime;
  std::vector<std::string> errors;
};

// Two frames use up the 0.2 s delay. Four more cover 0.4 of the 0.5 s, so progress is 0.8 and the
// value 0.1 + 0.6 * 0.8 = 0.58. The seventh frame ends the tween, and the three after it show that
// completion is reported once.
TEST_F(TweenTest, ReachesTheExactEndValueAtDelayPlusDuration) {
  auto* go = CreateGameObject("a");
  float value = 0.1f;
  int completions = 0;
  Tween t = TweenValue(go, value, 0.7f, 0.5f).SetDelay(0.2f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Run(2);
  EXPECT_FLOAT_EQ(value, 0.1f) << "still waiting out the delay";
  Run(4);
  EXPECT_NEAR(value, 0.1f + 0.6f * 0.8f, 1e-5);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(t.IsActive());
  Run(1);
  EXPECT_EQ(value, 0.7f) << "the end value is written exactly, not interpolated";
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  Run(3);
  EXPECT_EQ(completions, 1);
}

// Rounding can leave a tiny rest of the delay after the frame that should have used it up, and
// that rest must not be taken for a finished tween. The 70 frames last 1.4 s, so even without a
// delay a 10 s tween reaches only about 0.14, and a value of 0.5 or more can come only from a
// jump.
TEST_F(TweenTest, NeverJumpsToItsEndWhenTheDelayIsAWholeNumberOfFrames) {
  for (float delay : {0.05f, 0.1f, 0.2f, 0.25f, 0.3f, 0.5f, 0.7f, 1.0f}) {
    auto* owner = CreateGameObject("owner");
    float value = 0;
    TweenValue(owner, value, 1, 10).SetDelay(delay).SetEase(Ease::Linear);
    for (int i = 0; i < 70; ++i) {
      runtime.Tick(0.02f);  // just under 1/50 as a float: the sums fall short of the delay
      ASSERT_LT(value, 0.5f) << "delay " << delay << ", frame " << i;
    }
    // The float belongs to this pass of the loop, so its tween has to end before the next pass
    // begins.
    Tweens::Kill(owner);
  }
}

// Eight frames are 0.8 s, which is 0.3 s past the delay. Starting from 6 gives 7.2; a start value
// read at creation would give 3.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  auto* go = CreateGameObject("a");
  float value = 0;
  TweenValue(go, value, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  Run(2);
  value = 6;  // changed during the delay
  Run(6);     // 0.3 s past the delay
  EXPECT_NEAR(value, 6 + 4 * 0.3f, 1e-4);
}

TEST(EaseTest, MidpointsAndExactEnds) {
  struct Case {
    Ease ease;
    float atHalf;
  };
  const Case cases[] = {
      {Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},  {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},
      {Ease::InQuart, 0.0625f}, {Ease::OutQuart, 0.9375f},    {Ease::InSine, 1 - std::sqrt(0.5f)},
      {Ease::InOutSine, 0.5f},  {Ease::OutBounce, 0.765625f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5) << EnumNames(c.ease)[static_cast<int>(c.ease)];

  const auto names = EnumNames(Ease{});
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
  // Walks the name list and casts each index to an Ease, so a newly added curve is tested as soon
  // as it has a name. This relies on the names being in enumerator order without gaps.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_EQ(Evaluate(ease, 0), 0) << names[i];
    EXPECT_EQ(Evaluate(ease, 1), 1) << names[i];
    // The exact result at 1 could hide a curve that ends elsewhere and is merely snapped to 1; a
    // point just before the end would reveal the step.
    EXPECT_NEAR(Evaluate(ease, 0.999f), 1, 0.05) << names[i] << " is continuous at its end";
  }
  // Results above 1 must come through unclamped, or the overshoot would be lost.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1) << "back overshoots";
}

// Halfway through, OutQuart gives 1 - 0.5^4 = 0.9375, so the value is 1.875, where a linear tween
// would be at 1.
TEST_F(TweenTest, UsesItsEasing) {
  auto* go = CreateGameObject("a");
  float value = 0;
  TweenValue(go, value, 2, 1).SetEase(Ease::OutQuart);
  Run(5);
  EXPECT_NEAR(value, 2 * 0.9375f, 1e-4);
}

// After 1.5 s the second pass is half done, so the value is back at 0.5. Completion comes once,
// after the last pass, and not at the end of each pass.
TEST_F(TweenTest, RestartLoopsReplayFromTheStart) {
  auto* go = CreateGameObject("a");
  float value = 0;
  int completions = 0;
  TweenValue(go, value, 1, 1).SetEase(Ease::Linear).SetLoops(2).OnComplete([&] { ++completions; });
  Run(15);
  EXPECT_NEAR(value, 0.5f, 1e-4);
  Run(5);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(completions, 1);
}

// At 1.3 s the way back is 0.3 done, leaving 0.7 of the distance: 2 + 2 * 0.7 = 3.4. The exact
// final value is then the start, not the end passed to the tween.
TEST_F(TweenTest, YoyoWithAnEvenCountEndsOnTheStartValue) {
  auto* go = CreateGameObject("a");
  float value = 2;
  TweenValue(go, value, 4, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  Run(13);
  EXPECT_NEAR(value, 2 + 2 * 0.7f, 1e-4) << "on the way back";
  Run(7);
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(Tweens::IsTweening(go));
}

// A loop count of -1 has no last pass: 100 frames take the tween through 20 passes of 0.5 s and it
// is still active. Kill leaves the value where it was and skips the completion callback.
TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
  auto* go = CreateGameObject("a");
  float value = 0;
  bool completed = false;
  Tween t = TweenValue(go, value, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
  Run(100);
  EXPECT_TRUE(t.IsActive());
  t.Kill();
  const float frozen = value;
  Run(3);
  EXPECT_EQ(value, frozen);
  EXPECT_FALSE(completed);
}

// The second tween on a is still in its 2 s delay when it is killed. By the last check 3.3 s have
// passed, enough for it to have run to its end at 3 s had it survived.
TEST_F(TweenTest, KillStopsOnlyThatTargetsTweensWithoutCompleting) {
  auto* a = CreateGameObject("a");
  auto* b = CreateGameObject("b");
  float va = 0, va2 = 0, vb = 0;
  bool aCompleted = false;
  TweenValue(a, va, 1, 1).OnComplete([&] { aCompleted = true; });
  TweenValue(a, va2, 1, 1).SetDelay(2);
  TweenValue(b, vb, 1, 1);
  Run(3);
  EXPECT_TRUE(Tweens::IsTweening(a));
  Tweens::Kill(a);
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_TRUE(Tweens::IsTweening(b));
  const float frozen = va;
  Run(30);
  EXPECT_EQ(va, frozen);
  EXPECT_EQ(va2, 0) << "a delayed tween of the target dies too";
  EXPECT_FALSE(aCompleted);
  EXPECT_EQ(vb, 1);
}

// Delay and duration add up to 0.5 s, so the target counts as tweening through the fourth frame
// and no longer after the fifth. A null target is answered with false.
TEST_F(TweenTest, IsTweeningDuringDelayAndRunOnly) {
  auto* go = CreateGameObject("a");
  auto* other = CreateGameObject("b");
  float value = 0;
  EXPECT_FALSE(Tweens::IsTweening(go));
  TweenValue(go, value, 1, 0.3f).SetDelay(0.2f);
  EXPECT_TRUE(Tweens::IsTweening(go)) << "from the moment it is created";
  EXPECT_FALSE(Tweens::IsTweening(other));
  EXPECT_FALSE(Tweens::IsTweening(nullptr));
  Run(4);
  EXPECT_TRUE(Tweens::IsTweening(go));
  Run(1);
  EXPECT_FALSE(Tweens::IsTweening(go));
}

TEST_F(TweenTest, AdvancesInRealTimeWhileTheGameIsPaused) {
  auto* go = CreateGameObject("a");
  float value = 0;
  Time::timeScale = 0;
  TweenValue(go, value, 1, 0.5f);
  Run(5);
  EXPECT_EQ(value, 1);
}

// The setter counts its calls instead of storing a value, so a single write after the destruction
// would show.
TEST_F(TweenTest, DestroyedTargetStopsSilently) {
  auto* go = CreateGameObject("a");
  int writes = 0;
  bool completed = false;
  Tweens::To(
      go, [] { return 0.f; }, [&](float) { ++writes; }, 1.f, 1)
      .OnComplete([&] { completed = true; });
  Run(2);
  ASSERT_GT(writes, 0);
  Destroy(go);
  Run(1);  // destruction happens at the end of this frame
  // The count is taken after this frame, because the tween may still write while its target is
  // waiting to be destroyed.
  const int before = writes;
  Run(20);
  EXPECT_EQ(writes, before);
  EXPECT_FALSE(completed);
  EXPECT_EQ(runtime.System<TweenSystem>().ActiveCount(), 0u);
  EXPECT_TRUE(errors.empty());
}

// The failing tween is created first, yet the one after it must still reach its end. A single
// error over six frames shows that the failing tween was dropped rather than tried again each
// frame.
TEST_F(TweenTest, ThrowingSetterIsLoggedAndEndsOnlyThatTween) {
  auto* go = CreateGameObject("a");
  float value = 0;
  Tween bad = Tweens::To<float>(
      go, [] { return 0.f; }, [](float) { throw std::runtime_error("boom"); }, 1, 1);
  TweenValue(go, value, 1, 0.5f);
  Run(6);
  EXPECT_FALSE(bad.IsActive());
  EXPECT_EQ(value, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

// Starts things from inside a frame, the way game code does.
class Starter : public Component {
  RB_COMPONENT(Starter)

 public:
  // Update runs every frame, and the flag keeps it from starting the tween and the call again.
  void Update() override {
    if (started) return;
    started = true;
    float* v = &value;
    Tweens::To<float>(
        this, [v] { return *v; }, [v](float x) { *v = x; }, 1, 0.2f)
        .SetEase(Ease::Linear)
        .OnComplete([this] {
          // The finished tween no longer counts, so a follow-up can start at once.
          busyInCompletion = Tweens::IsTweening(this);
          float* w = &value;
          Tweens::To<float>(
              this, [w] { return *w; }, [w](float x) { *w = x; }, 0, 0.2f);
        });
    callId = Tweens::DelayedCall(0.2f, [this] { ++calls; });
  }
  bool started = false;
  float value = 0;
  // Starts as true, so a false value later proves both that the completion callback ran and that
  // the finished tween was no longer counted in it.
  bool busyInCompletion = true;
  std::int64_t callId = 0;
  int calls = 0;
};

// Frame 1 only starts the work, frame 2 brings the 0.2 s tween to half, and frame 3 ends it and
// fires the call. The follow-up is created inside frame 3, so it too begins counting one frame
// later and is back at 0 after frame 5.
TEST_F(TweenTest, WorkStartedDuringAFrameCountsFromTheNextFrame) {
  auto* s = CreateGameObject("s")->AddComponent<Starter>();
  Run(1);
  EXPECT_EQ(s->value, 0) << "the frame that asked for it does not count";
  Run(1);
  EXPECT_NEAR(s->value, 0.5f, 1e-4);
  EXPECT_EQ(s->calls, 0);
  Run(1);
  EXPECT_EQ(s->value, 1);
  EXPECT_EQ(s->calls, 1) << "a call as long as the tween fires in the frame the tween ends";
  EXPECT_FALSE(s->busyInCompletion);
  EXPECT_TRUE(Tweens::IsTweening(s)) << "the follow-up runs";
  Run(2);
  EXPECT_EQ(s->value, 0);
}

// The time scale is zero, so a call measured in game time would stay pending. It fires in the
// third frame, 0.3 s of real time after the request.
TEST_F(TweenTest, DelayedCallsFireOnceInRealTime) {
  Time::timeScale = 0;
  int fired = 0;
  const auto id = Tweens::DelayedCall(0.3f, [&] { ++fired; });
  auto& system = runtime.System<TweenSystem>();
  EXPECT_TRUE(system.IsDelayedCallPending(id));
  Run(2);
  EXPECT_EQ(fired, 0);
  Run(1);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(system.IsDelayedCallPending(id));
  Run(5);
  EXPECT_EQ(fired, 1);
}

// The second call is requested after the first has fired. If it were given the first one's id, the
// late kill of that id would cancel it and 2 would be missing from the result.
TEST_F(TweenTest, DelayedCallIdsAreNeverReusedSoAStaleKillIsHarmless) {
  std::vector<int> fired;
  const auto first = Tweens::DelayedCall(0.1f, [&] { fired.push_back(1); });
  Run(1);
  ASSERT_EQ(fired, std::vector<int>{1});
  const auto second = Tweens::DelayedCall(0.1f, [&] { fired.push_back(2); });
  const auto third = Tweens::DelayedCall(0.1f, [&] { fired.push_back(3); });
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  Tweens::KillDelayedCall(first);   // fired already
  Tweens::KillDelayedCall(999999);  // never given out
  Tweens::KillDelayedCall(third);
  Run(2);
  EXPECT_EQ(fired, (std::vector<int>{1, 2}));
}

// The owner is passed as the last argument and destroyed before the first frame; the ten frames
// last twice as long as the delay.
TEST_F(TweenTest, DelayedCallWithADestroyedOwnerIsDropped) {
  auto* go = CreateGameObject("owner");
  bool fired = false;
  Tweens::DelayedCall(
      0.5f, [&] { fired = true; }, go);
  Destroy(go);
  Run(10);
  EXPECT_FALSE(fired);
}

// The first three tweens run together on one Transform, each on its own property. The last one
// takes a world target: the parent sits at x = 10 with scale 2, so world (14, 4) is local ((14 -
// 10) / 2, 4 / 2) = (2, 2). That conversion is why the world checks allow a tolerance while the
// local ones are exact.
TEST_F(TweenTest, TransformShortcutsEndOnTheirTargets) {
  auto* parent = CreateGameObject("parent");
  parent->transform().localPosition = {10, 0, 0};
  parent->transform().localScale = {2, 2, 1};
  auto* go = CreateGameObject("child", &parent->transform());
  Transform& t = go->transform();

  TweenLocalPosition(t, {1, 2, 0}, 0.3f);
  TweenLocalRotation(t, {0, 0, 90}, 0.3f);
  TweenLocalScale(t, {3, 3, 1}, 0.3f);
  EXPECT_TRUE(Tweens::IsTweening(go));
  Run(3);
  EXPECT_EQ(t.localPosition, (Vec3{1, 2, 0}));
  EXPECT_EQ(t.localEulerAngles, (Vec3{0, 0, 90}));
  EXPECT_EQ(t.localScale, (Vec3{3, 3, 1}));

  TweenPosition(t, {14, 4, 0}, 0.3f);
  Run(3);
  EXPECT_NEAR(t.position().x, 14, 1e-4);
  EXPECT_NEAR(t.position().y, 4, 1e-4);
  EXPECT_NEAR(t.localPosition.x, 2, 1e-4) << "world target through the parent's scale";
}

}  // namespace
}  // namespace engine
