/*
 * Tests when the objective panel opens and closes, through its timed show at level start, its
 * button and a request from elsewhere. The panel is attached before the first frame, so the
 * start-up show finds it.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/flow/game_objective.h"
#include "game/presentation/tween_animator.h"
#include "tests/game/flow/flow_level.h"

namespace game {
namespace {

class ObjectivePanelTest : public testing::FlowLevel {
 protected:
  ObjectivePanelTest() {
    engine::CreationBatch batch;
    objective->objectiveTable = engine::CreateGameObject("Panel")->AddComponent<TweenAnimator>();
    objective->objectiveTable->data = {TweenData{}, TweenData{}};
  }
  bool Open() const { return objective->objectiveTableOpen; }
};

// Pressing the button does not cancel the start-up show. Its end therefore also closes a panel the
// player has reopened in the meantime.
TEST_F(ObjectivePanelTest, TheButtonFlipsThePanelAtOnceAndTheStartShowStillClosesIt) {
  Seconds(1.6);
  EXPECT_TRUE(Open());  // shown 1.5 s in
  objective->TurnOnOffObjectiveTable();
  EXPECT_FALSE(Open());
  EXPECT_EQ(objective->objectiveTable->GetCurrentTweenState(), 0);
  Seconds(1);
  objective->TurnOnOffObjectiveTable();
  EXPECT_TRUE(Open());
  Seconds(6);  // 8.6 s: the start-up show ends
  EXPECT_FALSE(Open());
}

TEST_F(ObjectivePanelTest, ARequestShowsAClosedPanelForFourSeconds) {
  // Nine seconds put the start-up show in the past, so only the request can open or close the
  // panel.
  Seconds(9);
  objective->TurnOnObjectiveTable();
  Tick();
  EXPECT_TRUE(Open());
  objective->TurnOnObjectiveTable();  // already open: no second show
  Seconds(4.1);
  EXPECT_FALSE(Open());
}

}  // namespace
}  // namespace game
