/*
 * Checks LayRailPieces, which turns a line of points into evenly spaced rail pieces, each with a
 * position and an angle in degrees. The spacing asked for is only a guide, because the pieces must
 * fill the whole line.
 */
#include "game/projects/rail_pieces.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

TEST(RailPiecesTest, PiecesFillTheLineEvenlyAndFollowItsTurns) {
  struct Case {
    const char* what;
    std::vector<engine::Vec2> line;
    float spacing;
    std::vector<RailPiece> pieces;
  };
  // For a length of 1.1 and a spacing of 0.5, two pieces fit, so each covers 0.55 and the centres
  // lie at 0.275 and 0.825. Lines without length give no pieces.
  const Case cases[] = {
      {"two pieces, each centred in its half", {{0, 0}, {1, 0}}, 0.5f, {{{0.25f, 0}, 0}, {{0.75f, 0}, 0}}},
      {"the gap stretches to fill the line", {{0, 0}, {0, 1.1f}}, 0.5f, {{{0, 0.275f}, 90}, {{0, 0.825f}, 90}}},
      {"a short line still gets one piece", {{0, 0}, {-0.2f, 0}}, 0.5f, {{{-0.1f, 0}, 180}}},
      {"round a corner, each piece turned like its segment",
       {{0, 0}, {1, 0}, {1, 1}},
       0.5f,
       {{{0.25f, 0}, 0}, {{0.75f, 0}, 0}, {{1, 0.25f}, 90}, {{1, 0.75f}, 90}}},
      {"a repeated point is passed over", {{0, 0}, {0, 0}, {1, 0}}, 1, {{{0.5f, 0}, 0}}},
      {"one point: no line", {{3, 3}}, 0.5f, {}},
      {"no length", {{1, 1}, {1, 1}}, 0.5f, {}},
  };
  for (const Case& c : cases) {
    const auto pieces = LayRailPieces(c.line, c.spacing);
    ASSERT_EQ(pieces.size(), c.pieces.size()) << c.what;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_NEAR(pieces[i].position.x, c.pieces[i].position.x, 1e-4) << c.what << " #" << i;
      EXPECT_NEAR(pieces[i].position.y, c.pieces[i].position.y, 1e-4) << c.what << " #" << i;
      EXPECT_NEAR(pieces[i].angle, c.pieces[i].angle, 1e-3) << c.what << " #" << i;
    }
  }
}

}  // namespace
}  // namespace game
