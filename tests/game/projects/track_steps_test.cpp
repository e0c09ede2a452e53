/*
 * Checks that the length of a track is the sum of the distances between neighbouring way points,
 * so fewer than two points give zero.
 */
#include "game/projects/track_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

struct Point {
  float x, y;
};

TEST(TrackStepsTest, TheLengthAddsTheStraightPiecesInOrder) {
  struct Case {
    const char* name;
    std::vector<Point> steps;
    float length;
  };
  // The last case swaps the bend's last two points: the first piece becomes sqrt(9 + 100), so the
  // total is 16.44, not 11.
  const std::vector<Case> cases = {
      {"no steps", {}, 0},
      {"one step", {{3, 4}}, 0},
      {"one piece", {{0, 0}, {3, 4}}, 5},
      {"a bend", {{0, 0}, {3, 4}, {3, 10}}, 11},
      {"back and forth", {{0, 0}, {2, 0}, {0, 0}}, 4},
      {"order matters", {{0, 0}, {3, 10}, {3, 4}}, 10.440306f + 6},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(TrackStepsLength(c.steps), c.length) << c.name;
}

}  // namespace
}  // namespace game
