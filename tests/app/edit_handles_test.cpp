#include "app/lib/edit_handles.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace app {
namespace {

using engine::Vec2;

// Two segments along the x axis, control points lifted off it so that they can be told apart.
game::PathT TwoSegments() {
  game::PathT path;
  path.points = {{0, 0}, {1, 0.5f}, {2, 0.5f}, {3, 0}, {4, -0.5f}, {5, -0.5f}, {6, 0}};
  return path;
}

TEST(EditHandlesTest, PicksTheHandleUnderThePointer) {
  struct Case {
    const char* name;
    Vec2 at;
    bool controlsShown, autoControls;
    int want;
  };
  const Case cases[] = {
      {"an anchor", {3.05f, 0.05f}, true, false, 3},
      {"a free control point", {1.02f, 0.48f}, true, false, 1},
      // Within reach of both: the anchor wins, so a drag never grabs a control point by mistake.
      {"an anchor beside a control point", {0.6f, 0.25f}, true, false, 0},
      {"a control point while they are placed automatically", {1, 0.5f}, true, true, -1},
      {"a control point while they are hidden", {1, 0.5f}, false, false, -1},
      {"nothing within reach", {1.5f, -0.6f}, true, false, -1},
  };
  for (const Case& c : cases) {
    game::PathT path = TwoSegments();
    path.autoSetControlPoints = c.autoControls;
    EXPECT_EQ(PickHandle(path, c.at, 0.75f, c.controlsShown), c.want) << c.name;
  }
}

TEST(EditHandlesTest, PicksTheSegmentWhoseCurvePassesNearby) {
  const game::PathT path = TwoSegments();
  EXPECT_EQ(PickSegment(path, {1.5f, 0.4f}, 0.1f), 0);    // on the first curve's hump
  EXPECT_EQ(PickSegment(path, {4.5f, -0.4f}, 0.1f), 1);   // on the second's dip
  EXPECT_EQ(PickSegment(path, {1.5f, -0.4f}, 0.1f), -1);  // below the first: only its control polygon is there
  game::PathT broken = path;
  broken.points.pop_back();  // not a whole chain of segments
  EXPECT_EQ(PickSegment(broken, {1.5f, 0.4f}, 0.1f), -1);
}

TEST(EditHandlesTest, DistanceToALineOfPoints) {
  const std::vector<Vec2> line{{0, 0}, {4, 0}, {4, 3}};
  EXPECT_NEAR(DistanceToLine(line, {2, 1}), 1, 1e-6);
  EXPECT_NEAR(DistanceToLine(line, {5, 2}), 1, 1e-6);
  EXPECT_NEAR(DistanceToLine(line, {-3, -4}), 5, 1e-6);  // past the end: to the end point
  EXPECT_GT(DistanceToLine({}, {0, 0}), 1e30f);
}

TEST(EditHandlesTest, APathThroughALineHasAnAnchorOnEveryPoint) {
  const std::vector<Vec2> straight{{2.6f, 2.9f}, {7.0f, -0.6f}};
  const game::PathT two = PathThrough(straight);
  ASSERT_EQ(two.NumPoints(), 4);
  EXPECT_TRUE(two.autoSetControlPoints);
  // Its control points lie on the line, so the rail stays straight until an anchor moves.
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = two[i], d = straight[1] - straight[0], o = p - straight[0];
    EXPECT_NEAR(o.x * d.y - o.y * d.x, 0, 1e-4) << i;
  }
  const std::vector<Vec2> bent{{0, 0}, {2, 2}, {4, 0}};
  const game::PathT three = PathThrough(bent);
  ASSERT_EQ(three.NumPoints(), 7);
  for (int a = 0; a < 3; ++a) {
    EXPECT_FLOAT_EQ(three[a * 3].x, bent[a].x);
    EXPECT_FLOAT_EQ(three[a * 3].y, bent[a].y);
  }
  EXPECT_TRUE(three.Problem().empty());
  EXPECT_THROW(PathThrough(std::vector<Vec2>{{1, 1}}), std::invalid_argument);
}

}  // namespace
}  // namespace app
