/*
 * Checks how an animator starts, refuses, replaces and finishes the entries in its data list. A
 * test fills the list, calls PerformTween with an index or enables the object, and ticks the
 * runtime past the delays and durations involved. Results are read from the transform, colour or
 * alpha, from the current state index, and from the hook calls gathered in `calls`. Hooks sit in
 * lists parallel to the data, so an entry and its hooks share one index.
 */
#include "game/presentation/tween_animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {
namespace {

TweenData ScaleTo(float s, float duration = 1) {
  TweenData d;
  d.changeScale = true;
  d.scale = {s, s, 1};
  d.duration = duration;
  // Linear easing is set explicitly, so progress is even over the duration.
  d.easeType = engine::Ease::Linear;
  return d;
}

class TweenAnimatorTest : public ::testing::Test {
 protected:
  void Run(float seconds) {
    // The small margin keeps rounding in `t` from adding a tick: 0.3 s gives three. A time between
    // ticks is rounded up, so 0.25 s would also give three.
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) runtime.Tick(0.1f);
  }
  // An object with a sprite and an animator whose hooks write into `calls`.
  TweenAnimator* MakeAnimator(std::vector<TweenData> entries, const std::string& name = "button") {
    auto* go = engine::CreateGameObject(name);
    go->AddComponent<engine::SpriteRenderer>();
    auto* animator = go->AddComponent<TweenAnimator>();
    animator->data = std::move(entries);
    // One pair of hooks is added per entry to keep the indexes aligned. `i` and `name` are
    // captured by value because the hooks run after this function has returned.
    for (std::size_t i = 0; i < animator->data.size(); ++i) {
      animator->customBeginEvents.push_back([this, name, i] { calls.push_back(name + " begin " + std::to_string(i)); });
      animator->customCompleteEvents.push_back(
          [this, name, i] { calls.push_back(name + " complete " + std::to_string(i)); });
    }
    return animator;
  }
  engine::Runtime runtime;
  std::vector<std::string> calls;
};

TEST_F(TweenAnimatorTest, ARunningEntryIsInterruptedOnlyByOneThatDoesNotWait) {
  struct Case {
    const char* name;
    bool doNotWait;
    float scaleAfterwards;
  };
  // Entry 1 is requested 0.3 s into a growth of 1 s. If it waits, the request is dropped and not
  // queued: the scale ends at 2. If it does not, it takes over and ends at 0.5.
  for (const Case& c : {Case{"waits", false, 2.f}, Case{"interrupts", true, 0.5f}}) {
    SCOPED_TRACE(c.name);
    TweenData hide = ScaleTo(0.5f, 0.5f);
    hide.doNotWaitForComplete = c.doNotWait;
    TweenAnimator* animator = MakeAnimator({ScaleTo(2), hide}, c.name);
    animator->PerformTween(0);
    Run(0.3f);
    animator->PerformTween(1);
    EXPECT_EQ(animator->GetCurrentTweenState(), c.doNotWait ? 1 : 0);
    Run(1.5f);
    EXPECT_FLOAT_EQ(animator->transform().localScale.x, c.scaleAfterwards);
    EXPECT_FALSE(animator->IsObjectTweening());
  }
}

TEST_F(TweenAnimatorTest, AnEntryAlreadyAtItsTargetsStartsNothingButCallsItsHooks) {
  TweenData d = ScaleTo(1, 0.4f);
  d.move = true;  // the position is already (0, 0, 0)
  d.changeColor = true;  // white, as the sprite is
  d.performBeginEvent = true;
  d.performCompleteEvent = true;
  d.delay = 0.2f;
  // The empty entry at index 0 makes the real one index 1, so a changed state can be told from the
  // initial 0.
  TweenAnimator* animator = MakeAnimator({TweenData{}, d});
  animator->PerformTween(1);
  EXPECT_FALSE(animator->IsObjectTweening());
  // No tick has run yet: the begin hook is called at once and does not wait for the delay.
  EXPECT_EQ(calls, (std::vector<std::string>{"button begin 1"}));
  EXPECT_EQ(animator->GetCurrentTweenState(), 1);
  // The complete hook is due after delay plus duration, 0.2 + 0.4 = 0.6 s, even though nothing
  // moves. It is still missing at 0.5 s and there at 0.7 s.
  Run(0.5f);
  EXPECT_EQ(calls.size(), 1u);
  Run(0.2f);
  EXPECT_EQ(calls, (std::vector<std::string>{"button begin 1", "button complete 1"}));
}

TEST_F(TweenAnimatorTest, AnEntryOnAHiddenObjectDoesNothingAtAll) {
  TweenData d = ScaleTo(3);
  d.performBeginEvent = true;
  d.performCompleteEvent = true;
  TweenAnimator* animator = MakeAnimator({TweenData{}, d});
  // Hidden before the request, the object must keep state 0 and call neither hook, unlike an
  // active one already at its targets.
  animator->gameObject()->SetActive(false);
  animator->PerformTween(1);
  EXPECT_FALSE(animator->IsObjectTweening());
  EXPECT_EQ(animator->GetCurrentTweenState(), 0);
  Run(1.5f);
  EXPECT_TRUE(calls.empty());
  EXPECT_FLOAT_EQ(animator->transform().localScale.x, 1);
}

TEST_F(TweenAnimatorTest, OnlyTheLastOfTwoQuickCompleteEventsIsCalled) {
  TweenData first = ScaleTo(2, 0.5f);
  first.performCompleteEvent = true;
  TweenData second = ScaleTo(3, 0.5f);
  second.performCompleteEvent = true;
  second.doNotWaitForComplete = true;
  TweenAnimator* animator = MakeAnimator({first, second});
  animator->PerformTween(0);
  Run(0.1f);
  // The first complete call was due at 0.5 s and the second is due at 0.6 s. Starting the second
  // entry cancels the pending first call, so just one arrives.
  animator->PerformTween(1);
  Run(1.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"button complete 1"}));
}

TEST_F(TweenAnimatorTest, AFiredCompleteEventLeavesNoIdThatCouldCancelAnotherObjectsCall) {
  TweenData d = ScaleTo(2, 0.2f);
  d.performCompleteEvent = true;
  TweenAnimator* a = MakeAnimator({d}, "a");
  TweenAnimator* b = MakeAnimator({d}, "b");
  EXPECT_EQ(a->completeEventTweenIndex, TweenAnimator::kNoCompleteEvent);
  a->PerformTween(0);
  Run(0.5f);
  // The id has to be cleared once the call has fired. A stale one could come to match a call
  // scheduled later by another animator.
  EXPECT_EQ(a->completeEventTweenIndex, TweenAnimator::kNoCompleteEvent);
  // Puts the scale back, so the second run has a real distance to cover.
  a->transform().localScale = {1, 1, 1};
  // `b` must start before `a`, so that its call is already pending when `a` cancels its own.
  b->PerformTween(0);
  a->PerformTween(0);  // cancels only a's own pending call, of which there is none
  Run(0.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a complete 0", "b complete 0", "a complete 0"}));
}

TEST_F(TweenAnimatorTest, OnlyTheFirstEnableEntryStartsUnlessLaterOnesDoNotWait) {
  auto* go = engine::CreateGameObject("popup");
  // The object is inactive while the list is filled, so the enable entries are in place when
  // SetActive(true) runs them.
  go->SetActive(false);
  auto* animator = go->AddComponent<TweenAnimator>();
  TweenData grow = ScaleTo(2, 0.5f);
  grow.performOnEnable = true;
  TweenData ignored = ScaleTo(5, 0.5f);
  ignored.performOnEnable = true;
  TweenData turn;
  turn.rotate = true;
  turn.rotation = {0, 0, 90};
  turn.duration = 0.5f;
  turn.performOnEnable = true;
  turn.doNotWaitForComplete = true;  // cancels the growth
  // In list order, `grow` starts, `ignored` is refused because `grow` is running, and `turn`
  // replaces it. All this happens before a frame passes, so the scale is still exactly 1.
  animator->data = {grow, ignored, turn};
  go->SetActive(true);
  Run(1);
  EXPECT_FLOAT_EQ(go->transform().localScale.x, 1);
  EXPECT_FLOAT_EQ(go->transform().localEulerAngles.z, 90);
  EXPECT_EQ(animator->GetCurrentTweenState(), 2);
}

TEST_F(TweenAnimatorTest, InterfaceElementsMoveTheirAnchoredPositionAfterTheDelay) {
  auto* go = engine::CreateGameObject("panel");
  auto& rect = engine::RequireRectTransform(*go->AddComponent<engine::Image>());
  auto* animator = go->AddComponent<TweenAnimator>();
  TweenData d;
  d.move = true;
  d.position = {120, -40, 7};  // z has no meaning for an interface element
  d.delay = 0.25f;
  d.duration = 0.2f;
  animator->data = {d};
  animator->PerformTween(0);
  // At 0.2 s the 0.25 s delay still holds the panel. The move ends at 0.45 s, within the 0.5 s run
  // in total.
  Run(0.2f);
  EXPECT_EQ(rect.anchoredPosition(), (engine::Vec2{0, 0}));
  Run(0.3f);
  EXPECT_EQ(rect.anchoredPosition(), (engine::Vec2{120, -40}));
}

TEST_F(TweenAnimatorTest, AFadeWithNothingToChangeStopsBeforeItsCompleteEvent) {
  auto* go = engine::CreateGameObject("label");
  auto* image = go->AddComponent<engine::Image>();
  auto* group = go->AddComponent<engine::CanvasGroup>();
  auto* animator = go->AddComponent<TweenAnimator>();
  TweenData fade;
  fade.changeAlpha = true;
  // The image is already close enough to this alpha, which ends the entry early: the state stays 0
  // and no complete call is made. Scale, position and colour entries at their targets do still
  // call their hooks.
  fade.alpha = 0.0005f;  // within the tolerance of the image's present alpha
  fade.performCompleteEvent = true;
  fade.duration = 0.2f;
  image->color.a = 0;
  animator->data = {TweenData{}, fade};
  // The null hook fills index 0, so the callback belongs to the fade at index 1.
  animator->customCompleteEvents = {nullptr, [this] { calls.push_back("complete"); }};
  animator->PerformTween(1);
  Run(0.5f);
  EXPECT_FLOAT_EQ(group->alpha, 0.0005f);  // the group still fades
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(animator->GetCurrentTweenState(), 0);
}

TEST_F(TweenAnimatorTest, AnUnknownIndexIsIgnored) {
  TweenAnimator* animator = MakeAnimator({ScaleTo(2)});
  // The list has one entry, so -1 and 4 lie on either side of the valid range.
  animator->PerformTween(-1);
  animator->PerformTween(4);
  EXPECT_FALSE(animator->IsObjectTweening());
  EXPECT_EQ(animator->GetCurrentTweenState(), 0);
}

TEST_F(TweenAnimatorTest, CollectedDataAppliesBackToTheSameState) {
  auto* go = engine::CreateGameObject("sign");
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  auto* animator = go->AddComponent<TweenAnimator>();
  go->transform().localPosition = {1, 2, 0};
  go->transform().localScale = {3, 3, 1};
  sprite->color = {1, 0, 0, 1};
  // The list starts empty; collecting into index 0 creates the entry.
  TweenData collected = animator->CollectCurrentData(0);
  ASSERT_EQ(animator->data.size(), 1u);
  EXPECT_EQ(collected.position, (engine::Vec3{1, 2, 0}));
  // Colour is stored in 8-bit channels. Pure red survives the round trip exactly, while a value
  // such as 0.3 could come back slightly different.
  EXPECT_EQ(collected.color, (engine::Color32{255, 0, 0, 255}));

  // The change flags are switched on by hand before applying, one for each of the three values
  // checked below.
  animator->data[0].move = animator->data[0].changeScale = animator->data[0].changeColor = true;
  go->transform().localPosition = {};
  go->transform().localScale = {1, 1, 1};
  sprite->color = {1, 1, 1, 1};
  // The values are compared without a tick, so applying has to take effect immediately and not as
  // a tween.
  animator->ApplyCurrentData(0);
  EXPECT_EQ(go->transform().localPosition, (engine::Vec3{1, 2, 0}));
  EXPECT_EQ(go->transform().localScale, (engine::Vec3{3, 3, 1}));
  EXPECT_EQ(sprite->color, (engine::Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace game
