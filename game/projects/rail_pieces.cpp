/*
 * Measures the whole line, divides it into equal shares and walks along it once to put a piece at
 * the middle of each share. The walk keeps its segment between pieces, which works because the
 * distances only grow.
 */
#include "game/projects/rail_pieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

std::vector<RailPiece> LayRailPieces(std::span<const engine::Vec2> points, float spacing) {
  std::vector<RailPiece> pieces;
  // Written as a negated comparison so that a NaN spacing is refused along with zero and negative
  // ones.
  if (points.size() < 2 || !(spacing > 0)) return pieces;
  float length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) length += (points[i] - points[i - 1]).Length();
  if (!(length > 0)) return pieces;
  // A line of length 10 with spacing 3 gives 3 pieces and a step of 3.33, with centres near 1.67,
  // 5 and 8.33. The minimum of 1 keeps a piece on a line much shorter than the spacing.
  const int count = std::max(1, static_cast<int>(std::lround(length / spacing)));
  const float step = length / static_cast<float>(count);

  std::size_t segment = 1;
  float segmentStart = 0;  // distance along the line where the current segment begins
  for (int i = 0; i < count; ++i) {
    const float at = (static_cast<float>(i) + 0.5f) * step;
    // Walk on to the segment holding `at`; zero-length segments are passed over.
    while (segment + 1 < points.size() && at > segmentStart + (points[segment] - points[segment - 1]).Length()) {
      segmentStart += (points[segment] - points[segment - 1]).Length();
      ++segment;
    }
    const engine::Vec2 a = points[segment - 1], b = points[segment];
    const float segmentLength = (b - a).Length();
    // The cap at 1 absorbs rounding in the summed lengths, which could otherwise push the last
    // piece past the end of the line.
    const float t = segmentLength > 0 ? std::min(1.f, (at - segmentStart) / segmentLength) : 0;
    const engine::Vec2 d = b - a;
    pieces.push_back({a + d * t, std::atan2(d.y, d.x) * 180.f / std::numbers::pi_v<float>});
  }
  return pieces;
}

}  // namespace game
