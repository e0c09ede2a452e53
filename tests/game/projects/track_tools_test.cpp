/*
 * Drives two track components through a running scene: one turns marker objects into a track's way
 * points and length, the other applies text messages to its images. The calculator works on
 * request, when its flags are set before a tick, while the segment reacts directly to OnMessage.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "game/projects/track.h"
#include "game/projects/track_segment.h"
#include "game/projects/track_step_calculator.h"

namespace game {
namespace {

engine::GameObject* Marker(engine::GameObject* parent, engine::Vec2 at) {
  engine::GameObject* marker = engine::CreateGameObject("Marker", &parent->transform());
  // The depth of 5 has to drop out, since the steps are compared as flat x and y pairs.
  marker->transform().SetPosition({at.x, at.y, 5});
  return marker;
}

TEST(TrackStepCalculatorTest, TheMarkersBelowItBecomeTheStepsAndTheirLengthInHierarchyOrder) {
  engine::Runtime runtime;
  auto* track = engine::CreateGameObject("Track")->AddComponent<Track>();
  engine::GameObject* root = engine::CreateGameObject("Steps");
  root->transform().SetPosition({100, 100, 0});  // the tool's own object is no way point
  auto* tool = root->AddComponent<TrackStepCalculator>();
  engine::GameObject* first = Marker(root, {0, 0});
  Marker(first, {3, 4});  // a nested marker follows its parent
  Marker(root, {3, 0});
  tool->assignTo = track;
  tool->assignSteps = true;
  tool->calculateDistance = true;
  // A stale value shows that the distance is replaced, not added to.
  tool->distance = 99;
  runtime.Tick(1.f / 60.f);
  // Both requests are one-shot: the tick that serves them clears the flags.
  EXPECT_FALSE(tool->assignSteps || tool->calculateDistance);
  // Depth first, the nested marker comes before its parent's sibling. The pieces are 5 and 4 long,
  // hence the distance of 9; visiting siblings first would give 3 + 4 = 7.
  const std::vector<engine::Vec2> steps{{0, 0}, {3, 4}, {3, 0}};
  ASSERT_EQ(track->trackSteps.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_FLOAT_EQ(track->trackSteps[i].x, steps[i].x) << i;
    EXPECT_FLOAT_EQ(track->trackSteps[i].y, steps[i].y) << i;
  }
  EXPECT_FLOAT_EQ(tool->distance, 9);
}

TEST(TrackSegmentTest, BoundMessagesChangeTheImagesAndABadNumberChangesNothing) {
  engine::Runtime runtime;
  auto* segment = engine::CreateGameObject("Segment")->AddComponent<TrackSegment>();
  auto* image = engine::CreateGameObject("Image", &segment->transform())->AddComponent<engine::Image>();
  image->color = {0.2f, 0.4f, 0.6f, 1};
  segment->images.emplace_back(image);
  segment->OnMessage("ChangeImageAlpha", "0.25");
  segment->OnMessage("ChangeSize", "1.5");
  // Text that is not a number leaves the scale of 1.5 from the message before.
  segment->OnMessage("ChangeSize", "big");
  EXPECT_FLOAT_EQ(image->color.r, 0.2f);
  EXPECT_FLOAT_EQ(image->color.b, 0.6f);
  EXPECT_FLOAT_EQ(image->color.a, 0.25f);
  EXPECT_FLOAT_EQ(image->transform().localScale.x, 1.5f);
  EXPECT_FLOAT_EQ(image->transform().localScale.y, 1.5f);
  EXPECT_FLOAT_EQ(image->transform().localScale.z, 0);
}

}  // namespace
}  // namespace game
