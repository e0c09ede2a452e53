/*
 * Checks the path geometry under the rails: curve evaluation, editing of anchors and control
 * points, and even sampling. Points are stored in one list with an anchor at each index divisible
 * by three and two control points between neighbouring anchors. An open path of n segments
 * therefore has 3n + 1 points and a closed one 3n, and the edits below must keep that layout.
 * Sampling throws on input that it cannot finish or that has no segment.
 */
#include "game/projects/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace game {
namespace {

using engine::Vec2;

// The size check comes first because the loop indexes both lists. A failed ASSERT leaves only this
// helper, so the calling test carries on.
void ExpectPoints(const std::vector<Vec2>& got, const std::vector<Vec2>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5) << what << " #" << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5) << what << " #" << i;
  }
}

TEST(BezierTest, EvaluatesAndClampsT) {
  const Vec2 a{0, 0}, b{1, 2}, c{3, 2}, d{4, 0};
  struct Case {
    float t;
    Vec2 quadratic, cubic;
  };
  // Halfway, the quadratic weights are 1/4, 1/2, 1/4, giving x = 0.5 + 0.75 = 1.25. The cubic
  // weights are 1/8, 3/8, 3/8, 1/8, giving x = 0.375 + 1.125 + 0.5 = 2. The quadratic does not use
  // d, so it ends at c.
  const Case cases[] = {
      {0, a, a}, {1, c, d}, {0.5f, {1.25f, 1.5f}, {2, 1.5f}}, {-1, a, a}, {2, c, d},
  };
  for (const Case& k : cases) {
    const Vec2 q = Bezier::EvaluateQuadratic(a, b, c, k.t), cu = Bezier::EvaluateCubic(a, b, c, d, k.t);
    EXPECT_NEAR(q.x, k.quadratic.x, 1e-6) << k.t;
    EXPECT_NEAR(q.y, k.quadratic.y, 1e-6) << k.t;
    EXPECT_NEAR(cu.x, k.cubic.x, 1e-6) << k.t;
    EXPECT_NEAR(cu.y, k.cubic.y, 1e-6) << k.t;
  }
}

TEST(PathTest, ANewPathGrowsAndClosesWithItsPointCounts) {
  PathT path({0, 0});
  ExpectPoints(path.points, {{-1, 0}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {1, 0}}, "new");
  EXPECT_EQ(path.NumSegments(), 1);

  path.AddSegment({3, 0});
  // The first new control point mirrors point 2 about point 3; the second is halfway from it
  // to the new anchor.
  ExpectPoints(path.points, {{-1, 0}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {1, 0}, {1.5f, 0.5f}, {2.25f, 0.25f}, {3, 0}},
               "added");
  EXPECT_EQ(path.NumSegments(), 2);

  // Closing adds two control points. Point 7 mirrors point 5 about the last anchor, 2 * (3, 0) -
  // (2.25, 0.25) = (3.75, -0.25), and point 8 mirrors point 1 about the first anchor. The third
  // segment then wraps round to point 0.
  path.SetIsClosed(true);
  EXPECT_EQ(path.NumPoints(), 9);
  EXPECT_EQ(path.NumSegments(), 3);
  ExpectPoints({path[7], path[8]}, {{3.75f, -0.25f}, {-1.5f, -0.5f}}, "closing control points");
  const auto closing = path.GetPointsInSegment(2);
  ExpectPoints({closing.begin(), closing.end()}, {{3, 0}, {3.75f, -0.25f}, {-1.5f, -0.5f}, {-1, 0}}, "closing");

  path.SetIsClosed(false);
  EXPECT_EQ(path.NumPoints(), 7);
  EXPECT_EQ(path.NumSegments(), 2);
}

TEST(PathTest, AddingToAClosedPathKeepsItsAnchorsOnAnchorIndices) {
  PathT path({0, 0});
  path.AddSegment({3, 0});
  path.SetIsClosed(true);
  // The closing control points sit at 7 and 8, so the new anchor has to land on index 9, and the
  // path needs fresh control points after it to stay closed.
  path.AddSegment({3, 3});
  EXPECT_EQ(path.NumPoints(), 12);
  EXPECT_TRUE(path.Problem().empty());
  ExpectPoints({path[9]}, {{3, 3}}, "new anchor");
}

TEST(PathTest, MovingPointsWithAndWithoutAutomaticControlPoints) {
  PathT free({0, 0});
  free.AddSegment({3, 0});
  free.MovePoint(3, {1, 1});  // an anchor carries both its control points along
  ExpectPoints({free[2], free[3], free[4]}, {{0.5f, 0.5f}, {1, 1}, {1.5f, 1.5f}}, "anchor moved");

  free.MovePoint(2, {0, 1});  // the opposite control point swings round, keeping its distance
  // Point 4 was (0.5, 0.5) away from its anchor, a distance of sqrt(0.5). With point 2 now
  // straight to the left of the anchor, point 4 goes the same distance straight to the right.
  const float distance = std::sqrt(0.5f);
  ExpectPoints({free[4]}, {{1 + distance, 1}}, "opposite control point");

  PathT automatic({0, 0});
  automatic.AddSegment({3, 0});
  automatic.SetAutoSetControlPoints(true);
  const std::vector<Vec2> before = automatic.points;
  automatic.MovePoint(2, {9, 9});
  ExpectPoints(automatic.points, before, "control points are not moved by hand");

  automatic.MovePoint(3, {1, 2});
  EXPECT_EQ(automatic[3], (Vec2{1, 2}));
  EXPECT_NE(automatic[2], before[2]) << "the anchor's control points are placed again";
  // The control points of a moved anchor lie on one line through it, so the curve stays smooth.
  const Vec2 in = automatic[3] - automatic[2], out = automatic[4] - automatic[3];
  EXPECT_NEAR(in.x * out.y - in.y * out.x, 0, 1e-5);
}

TEST(PathTest, SplittingAndDeletingSegments) {
  PathT path({0, 0});
  EXPECT_FALSE(path.DeleteSegment(0)) << "the last segment of an open path stays";
  path.AddSegment({3, 0});
  // The split puts three points in front of the old anchor (1, 0), which moves from index 3 to 6.
  // Deleting anchor 3 brings it back to 3, and deleting the last anchor then leaves it as the end.
  path.SplitSegment({0, 2}, 0);
  EXPECT_EQ(path.NumPoints(), 10);
  ExpectPoints({path[3]}, {{0, 2}}, "split anchor");
  EXPECT_TRUE(path.Problem().empty());

  EXPECT_FALSE(path.DeleteSegment(2)) << "not an anchor";
  EXPECT_TRUE(path.DeleteSegment(3));
  EXPECT_EQ(path.NumPoints(), 7);
  EXPECT_TRUE(path.DeleteSegment(6));
  ExpectPoints({path[3]}, {{1, 0}}, "last anchor removed");

  PathT closed({0, 0});
  closed.SetIsClosed(true);
  EXPECT_FALSE(closed.DeleteSegment(3)) << "a closed path keeps two segments";
  closed.AddSegment({3, 3});
  // Read before the deletion, which shifts the remaining points down by three.
  const Vec2 third = closed[2];
  EXPECT_TRUE(closed.DeleteSegment(0));
  EXPECT_EQ(closed.NumPoints(), 6);
  EXPECT_EQ(closed[5], third) << "the closing control point takes over from the removed anchor's";
  EXPECT_TRUE(closed.Problem().empty());
}

TEST(PathTest, EvenlySpacedPointsOnAStraightLine) {
  PathT line;
  line.points = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
  // None of these spacings divides the segment length of 3, so the distance left over at the
  // middle anchor must carry into the next segment. At 1.9 the points lie at 0, 1.9, 3.8 and 5.7.
  for (const float spacing : {0.45f, 0.7f, 1.9f}) {
    const auto points = line.CalculateEvenlySpacedPoints(spacing);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(6 / spacing) + 1) << spacing;
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].x, spacing * static_cast<float>(i), 1e-4) << spacing << " #" << i;
      EXPECT_NEAR(points[i].y, 0, 1e-6) << spacing << " #" << i;
    }
  }
}

TEST(PathTest, SamplingRefusesWhatWouldNeverEndOrHasNoSegments) {
  PathT path({0, 0});
  const PathT empty;
  PathT broken;
  broken.points = {{0, 0}, {1, 0}};
  struct Case {
    const char* what;
    const PathT* path;
    float spacing;
  };
  // NaN compares false with everything, so a plain "spacing <= 0" test would let it through. At
  // 1e-7 this path, at least 2 units long, would need some twenty million points.
  const Case cases[] = {
      {"zero spacing", &path, 0},
      {"negative spacing", &path, -1},
      {"NaN spacing", &path, std::numeric_limits<float>::quiet_NaN()},
      {"more points than a track could use", &path, 1e-7f},
      {"two points are no segment", &broken, 1},
      {"no points", &empty, 1},
  };
  for (const Case& c : cases)
    EXPECT_THROW(c.path->CalculateEvenlySpacedPoints(c.spacing), std::invalid_argument) << c.what;
}

}  // namespace
}  // namespace game
