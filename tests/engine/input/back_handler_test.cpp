/*
 * Checks that a back request goes to the active handlers from the last to the first until one
 * takes it, and that SendBack returns false if none does.
 */
#include "engine/input/back_handler.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

class Panel : public engine::Component, public engine::BackHandler {
  RB_COMPONENT(Panel)

 public:
  bool takes = true;
  int asked = 0;
  bool OnBack() override {
    ++asked;
    return takes;
  }
};

TEST(BackHandlerTest, TheLastActiveHandlerIsAskedFirstAndNoneMeansNotTaken) {
  engine::Runtime runtime;
  EXPECT_FALSE(engine::SendBack());  // nothing in the scene handles back: the front end leaves

  auto* lower = engine::CreateGameObject("Lower")->AddComponent<Panel>();
  auto* upper = engine::CreateGameObject("Upper")->AddComponent<Panel>();
  EXPECT_TRUE(engine::SendBack());
  EXPECT_EQ(upper->asked, 1);
  EXPECT_EQ(lower->asked, 0);

  // It is still asked first but now refuses, so the request passes on to lower.
  upper->takes = false;
  EXPECT_TRUE(engine::SendBack());
  EXPECT_EQ(lower->asked, 1);

  lower->gameObject()->SetActive(false);  // a hidden panel does not answer
  // Only upper is left to ask, and it still refuses.
  EXPECT_FALSE(engine::SendBack());
}

}  // namespace
