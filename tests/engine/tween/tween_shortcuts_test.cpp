/*
 * Tests the tween helpers for sprites, images, canvas groups, text and rect transforms. Each test
 * creates objects in a fresh runtime, starts tweens on their components and advances time in steps
 * of 0.1 seconds. The checks cover the final values and which object or component a tween belongs
 * to, which decides what a kill or a destroy stops.
 */
#include "engine/tween/tween_shortcuts.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

class TweenShortcutsTest : public ::testing::Test {
 protected:
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Tick(0.1f);
  }
  Runtime runtime;
};

// The tweens last 0.3 seconds, so the one frame before the outside change and the two after it
// bring them exactly to their end.
TEST_F(TweenShortcutsTest, ColourAndAlphaEndOnTheirTargets) {
  auto* sprite = CreateGameObject("sprite")->AddComponent<SpriteRenderer>();
  auto* panel = CreateGameObject("panel");
  auto* image = panel->AddComponent<Image>();
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* label = CreateGameObject("label")->AddComponent<Text>();
  label->color = {0, 0, 0, 1};

  TweenColor(*sprite, {1, 0, 0, 0.5f}, 0.3f);
  TweenColor(*image, {0, 1, 0, 1}, 0.3f);
  TweenAlpha(*group, 0, 0.3f);
  TweenAlpha(*label, 0.25f, 0.3f);
  Run(1);
  label->color.r = 1;  // someone else owns the colour while the alpha fades
  Run(2);
  EXPECT_EQ(sprite->color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(image->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(group->alpha, 0);
  // Red stays at 1 because the alpha fade writes alpha alone. A fade that wrote back a whole
  // colour remembered from its start would return red to 0.
  EXPECT_EQ(label->color, (Color{1, 0, 0, 0.25f}));
}

TEST_F(TweenShortcutsTest, AnchoredPositionEndsOnItsTarget) {
  auto* go = CreateGameObject("button");
  auto& rect = RequireRectTransform(*go->AddComponent<Image>());
  // OutBack passes its target on the way, so the exact match depends on the end value itself being
  // written last.
  TweenAnchoredPosition(rect, {40, -20}, 0.2f).SetEase(Ease::OutBack);
  Run(2);
  EXPECT_EQ(rect.anchoredPosition(), (Vec2{40, -20}));
}

// The component is the owner, and asking about the object includes its components. Killing the
// image therefore leaves the group's fade running, while killing the object ends what is left.
TEST_F(TweenShortcutsTest, ComponentTweensBelongToTheirObject) {
  auto* go = CreateGameObject("panel");
  auto* image = go->AddComponent<Image>();
  auto* group = go->AddComponent<CanvasGroup>();
  TweenAlpha(*image, 0, 1);
  TweenAlpha(*group, 0, 1);
  EXPECT_TRUE(Tweens::IsTweening(go));
  EXPECT_TRUE(Tweens::IsTweening(image));
  Tweens::Kill(image);
  EXPECT_FALSE(Tweens::IsTweening(image));
  EXPECT_TRUE(Tweens::IsTweening(go)) << "the group's fade goes on";
  Tweens::Kill(go);
  EXPECT_FALSE(Tweens::IsTweening(go));
}

TEST_F(TweenShortcutsTest, TweenOfADestroyedComponentStopsWhileItsObjectLivesOn) {
  auto* go = CreateGameObject("sprite");
  auto* sprite = go->AddComponent<SpriteRenderer>();
  TweenAlpha(*sprite, 0, 1);
  Run(2);
  Destroy(sprite);
  // The component is gone once this frame ends. Only 0.3 of the fade's 1 second has passed, so the
  // tween cannot have stopped by finishing.
  Run(1);
  EXPECT_FALSE(Tweens::IsTweening(go));
  Run(10);  // the tween would write to freed memory here
}

}  // namespace
}  // namespace engine
