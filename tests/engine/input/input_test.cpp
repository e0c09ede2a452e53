/*
 * Checks how raw pointer, touch, mouse button, key, scroll and text feeds become the state that
 * game code reads frame by frame. A test feeds events through the static Input calls, runs one
 * tick of the fixture's Runtime, then reads the result, so the order feed, Frame, read matters
 * throughout. Down and up edges, deltas, scroll and text belong to a single frame, while held
 * buttons and keys stay until their release is fed.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void Frame() { runtime.Tick(1.f / 60); }
  Runtime runtime;
};

TEST_F(InputTest, PointerPressHoldAndReleaseEachShowForOneFrame) {
  Input::FeedPointer({10, 20}, true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), (Vec3{10, 20, 0}));

  Input::FeedPointer({15, 18}, true);
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // Movement since the previous frame: 15 - 10 = 5 and 18 - 20 = -2.
  EXPECT_EQ(Input::state().pointerDelta(), (Vec2{5, -2}));

  Input::FeedPointer({15, 18}, false);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // A frame with nothing fed must clear the release edge and the delta, or they would repeat
  // forever.
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::state().pointerDelta(), (Vec2{0, 0}));
}

TEST_F(InputTest, PressAndReleaseFedBetweenTwoFramesAreSeenInTwoFrames) {
  // One frame can show only one change of the button, so the release waits for the second frame
  // and the new press for the third. Merged into one frame, the release would be lost.
  Input::FeedPointer({1, 1}, true);
  Input::FeedPointer({2, 2}, false);
  Input::FeedPointer({3, 3}, true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), (Vec3{2, 2, 0}));  // moves before the deferred release still apply
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), (Vec3{3, 3, 0}));
}

TEST_F(InputTest, TouchesKeepPhasesAndTheFirstFingerIsThePointer) {
  Input::FeedTouch(7, {100, 100}, TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::state().pointerIsTouch());

  Input::FeedTouch(8, {300, 100}, TouchPhase::Began);
  Frame();
  // Finger 7 got no event this frame, so its phase falls from Began to Stationary.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 8);

  // Spreading the fingers by 40 pixels.
  Input::FeedTouch(7, {80, 100}, TouchPhase::Moved);
  Input::FeedTouch(8, {320, 100}, TouchPhase::Moved);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{-20, 0}));
  // The fingers were 300 - 100 = 200 apart and are now 320 - 80 = 240 apart.
  EXPECT_FLOAT_EQ(Input::pinchDelta(), 40);
  EXPECT_EQ(Input::mousePosition(), (Vec3{80, 100, 0}));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  Input::FeedTouch(7, {80, 100}, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButton(0));  // the second finger still holds the pointer
  Frame();
  // An ended touch stays listed for one frame so that its phase can be read. Then it goes and
  // finger 8 moves from index 1 to 0, so follow a finger by fingerId, not by index.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
  Input::FeedTouch(8, {320, 100}, TouchPhase::Ended);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range reads as a default touch
}

TEST_F(InputTest, TapWithinOneFrameIsSplitAcrossFrames) {
  Input::FeedTouch(1, {5, 5}, TouchPhase::Began);
  Input::FeedTouch(1, {5, 5}, TouchPhase::Ended);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, ScrollTextAndKeysLastOneFrame) {
  // Feeds of one frame add up: scroll 1 + 2 = 3, and the text pieces join in the order fed.
  Input::FeedScroll({0, 1});
  Input::FeedScroll({0, 2});
  Input::FeedText("he");
  Input::FeedText("llo");
  Input::FeedKey(KeyCode::Return, true);
  Frame();
  EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 3}));
  EXPECT_EQ(Input::inputString(), "hello");
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  Frame();
  EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 0}));
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_TRUE(Input::GetKey(KeyCode::Return));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
  Input::FeedKey(KeyCode::Return, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
}

TEST_F(InputTest, OtherMouseButtonsAreIndependentOfThePointer) {
  Input::FeedMouseButton(1, true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // A button that was never fed reads as not held.
  EXPECT_FALSE(Input::GetMouseButton(5));
}

TEST_F(InputTest, EachRuntimeHasItsOwnInput) {
  Input::FeedPointer({1, 1}, true);
  Frame();
  {
    // The static calls follow the newest living Runtime, which starts with no button held. When it
    // goes out of scope, the first one answers again with its press intact.
    Runtime other;
    other.Tick(1.f / 60);
    EXPECT_FALSE(Input::GetMouseButton(0));
  }
  EXPECT_TRUE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace engine
