/*
 * Checks the mesh built along a rail: two vertices for each point, one on either side, joined by
 * two triangles for each pair of neighbours. A separate function gives the number of texture
 * repeats.
 */
#include "game/projects/rail_strip.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace game {
namespace {

using engine::Vec2;

TEST(RailStripTest, AnOpenThreePointStrip) {
  const std::vector<Vec2> points{{0, 0}, {1, 0}, {2, 0}};
  const StripMesh mesh = CreateStripMesh(points, false, 0.5f);
  const std::vector<Vec2> vertices{{0, 0.25f}, {0, -0.25f}, {1, 0.25f}, {1, -0.25f}, {2, 0.25f}, {2, -0.25f}};
  // The second coordinate goes 0, 1, 0, rising to the middle of the strip and falling back.
  const std::vector<Vec2> uv{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}};
  ASSERT_EQ(mesh.vertices.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(mesh.vertices[i].x, vertices[i].x, 1e-6) << i;
    EXPECT_NEAR(mesh.vertices[i].y, vertices[i].y, 1e-6) << i;
    EXPECT_EQ(mesh.uv[i], uv[i]) << i;
  }
  EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5}));
}

TEST(RailStripTest, AClosedStripJoinsItsEndsAndTurnsAtCorners) {
  const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const StripMesh mesh = CreateStripMesh(square, true, 1);
  // A closed strip has as many quads as points, so four points give eight triangles.
  ASSERT_EQ(mesh.triangles.size(), 8u * 3);
  // The last quad wraps round to the first point's vertices.
  EXPECT_EQ(std::vector<int>(mesh.triangles.end() - 6, mesh.triangles.end()), (std::vector<int>{6, 0, 7, 7, 0, 1}));
  // At a corner the strip's edge points along the mean of the two directions.
  const float h = 0.5f * 0.70710678f;
  // At (1, 0) the direction turns from right to up, so the left side points up and left, half the
  // width of 1 away.
  EXPECT_NEAR(mesh.vertices[2].x, 1 - h, 1e-5);
  EXPECT_NEAR(mesh.vertices[2].y, h, 1e-5);
}

TEST(RailStripTest, FewerThanTwoPointsAreRefused) {
  const std::vector<Vec2> one{{1, 1}};
  EXPECT_THROW(CreateStripMesh(one, false, 1), std::invalid_argument);
  EXPECT_THROW(CreateStripMesh({}, true, 1), std::invalid_argument);
}

TEST(RailStripTest, TextureRepeatsFollowTheStripLength) {
  struct Case {
    float tiling;
    std::size_t points;
    float spacing;
    int repeats;
  };
  // One repeat covers twenty units of tiling * points * spacing, rounded to the nearest: 9 gives
  // 0.45, so 0.
  const Case cases[] = {{1, 20, 1, 1}, {1, 9, 1, 0}, {2, 40, 0.5f, 2}, {1, 30, 1, 2}};
  for (const Case& c : cases) EXPECT_EQ(RailTextureRepeats(c.tiling, c.points, c.spacing), c.repeats) << c.points;
}

}  // namespace
}  // namespace game
