#include "game/world/selection_menu.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/presentation/tween_animator.h"

namespace game {
namespace {

TEST(SelectionMenuTest, AppearsFromNothingAndHidesForATrackChoice) {
  engine::Runtime runtime;
  auto* go = engine::CreateGameObject("Menu");
  auto* menu = go->AddComponent<SelectionMenu>();
  menu->animator = go->AddComponent<TweenAnimator>();
  TweenData grow;
  grow.changeScale = true;
  grow.scale = {1.2f, 1.2f, 1};
  grow.duration = 0.3f;
  menu->animator->data = {grow};

  menu->Appear();
  EXPECT_EQ(go->transform().localScale, (engine::Vec3{0, 0, 0}));
  for (int i = 0; i < 5; ++i) runtime.Tick(0.1f);
  EXPECT_FLOAT_EQ(go->transform().localScale.x, 1.2f);

  menu->TrackBuildSelected();
  EXPECT_FALSE(go->activeSelf());
}

}  // namespace
}  // namespace game
