/*
 * Checks how an animator turns bool parameters into the sprite and scale of the object it sits on.
 * The fixture puts one on a sprite with two picture states and one pulsing state; the tests then
 * switch parameters and read the sprite from a built frame or the scale from the transform.
 */
#include "engine/render/animator.h"

#include <gtest/gtest.h>

#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

using testing_render::RenderTest;

class AnimatorTest : public RenderTest {
 protected:
  AnimatorTest() {
    worker = AddSprite("workers/idle");
    animator = worker->gameObject()->AddComponent<Animator>();
    // The order matters, because the first true state wins. "Pulsate" has no sprite, only a pulse
    // of 0.2 of the scale over one second.
    animator->states = {{"carrying", "workers/carrying"}, {"walking", "workers/walking"}, {"Pulsate", "", 0.2f, 1}};
  }
  std::string Shown() const { return Frame().commands.at(0).sprite; }

  SpriteRenderer* worker;
  Animator* animator;
};

TEST_F(AnimatorTest, ABoolShowsTheSpriteOfTheFirstTrueState) {
  EXPECT_FALSE(animator->GetBool("walking"));
  animator->SetBool("walking", true);
  EXPECT_TRUE(animator->GetBool("walking"));
  EXPECT_EQ(Shown(), "workers/walking");
  animator->SetBool("carrying", true);  // listed first, so it wins
  EXPECT_EQ(Shown(), "workers/carrying");
  animator->SetBool("carrying", false);
  EXPECT_EQ(Shown(), "workers/walking");
  animator->SetBool("walking", false);
  EXPECT_EQ(Shown(), "workers/idle");
  animator->SetBool("unrelated", true);  // a parameter no state names changes nothing
  EXPECT_EQ(Shown(), "workers/idle");
}

TEST_F(AnimatorTest, ChangesWhileDisabledApplyOnEnable) {
  animator->SetBool("walking", true);
  animator->SetEnabled(false);
  animator->SetBool("walking", false);
  // A disabled animator keeps the last picture; the new value is stored and takes effect on
  // enabling.
  EXPECT_EQ(Shown(), "workers/walking");
  animator->SetEnabled(true);
  EXPECT_EQ(Shown(), "workers/idle");
}

TEST_F(AnimatorTest, APulsingStateReturnsToTheRestingScale) {
  Transform& t = worker->transform();
  t.localScale = {2, 2, 1};
  animator->SetBool("Pulsate", true);
  Run(20);  // a third of a second into a one-second pulse
  // From a resting scale of 2 the pulse peaks at 2 * 1.2 = 2.4, so 2.2 is half the rise.
  EXPECT_GT(t.localScale.x, 2.2f);
  EXPECT_LE(t.localScale.x, 2 * 1.2f);
  EXPECT_EQ(Shown(), "workers/idle");  // a state without a sprite keeps the picture
  animator->SetBool("Pulsate", false);
  EXPECT_EQ(t.localScale, (Vec3{2, 2, 1}));
  Run(5);
  EXPECT_EQ(t.localScale, (Vec3{2, 2, 1}));
}

}  // namespace
}  // namespace engine
