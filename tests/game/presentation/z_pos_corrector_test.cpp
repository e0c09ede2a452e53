/*
 * Checks that an object's depth is set to a tenth of its height: once for a still object, and
 * again for a moving one when both enough time and enough distance have passed.
 */
#include "game/presentation/z_pos_corrector.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace game {
namespace {

class ZPosCorrectorTest : public ::testing::Test {
 protected:
  ZPosCorrector* Make(engine::Vec3 at, bool moving) {
    auto* go = engine::CreateGameObject("Thing");
    go->transform().SetPosition(at);
    auto* corrector = go->AddComponent<ZPosCorrector>();
    // Set before the first Tick, so the corrector's first frame already sees it.
    corrector->dynamicObject = moving;
    return corrector;
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) runtime.Tick(kFrame);
  }
  static constexpr float kFrame = 0.05f;
  engine::Runtime runtime;
};

TEST_F(ZPosCorrectorTest, DepthFollowsHeightAtStart) {
  auto* still = Make({1, -4, 7}, false);
  Run(kFrame);
  EXPECT_FLOAT_EQ(still->transform().position().z, -0.4f);
  // Height 5 would be corrected to 0.5, so a z still at the 0 written here means nothing ran
  // again.
  still->transform().SetPosition({1, 5, 0});
  Run(1);
  EXPECT_FLOAT_EQ(still->transform().position().z, 0);  // a still object is set up once
}

TEST_F(ZPosCorrectorTest, AMovingObjectIsCorrectedOnlyAfterTheIntervalAndAMoveOfMoreThanATenth) {
  auto* mover = Make({0, 2, 0}, true);
  Run(kFrame);
  EXPECT_FLOAT_EQ(mover->transform().position().z, 0.2f);

  // A correction here would write 0.206, which the comparison tells apart from 0.2.
  mover->transform().SetPosition({0.06f, 2.06f, 0.2f});  // 0.085 away: within the tolerance
  Run(1);
  EXPECT_FLOAT_EQ(mover->transform().position().z, 0.2f);

  mover->transform().SetPosition({0, 3, 0.2f});
  Run(kFrame);
  EXPECT_FLOAT_EQ(mover->transform().position().z, 0.3f);  // the interval had long passed

  mover->transform().SetPosition({0, 4, 0.3f});
  Run(0.2f);
  EXPECT_FLOAT_EQ(mover->transform().position().z, 0.3f);  // too soon after the last correction
  Run(0.2f);
  EXPECT_FLOAT_EQ(mover->transform().position().z, 0.4f);
}

}  // namespace
}  // namespace game
