/*
 * Hit tests for a pointer against a path's points, its curves and plain polylines, plus a builder
 * that turns a polyline into a path. The pointer, the radius and the shape must be in one space,
 * as nothing is converted here. A path keeps its points in one flat list where indices 0, 3, 6 and
 * so on are anchors. Curves are tested as short chords.
 */
#include "app/lib/edit_handles.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace app {
namespace {

using engine::Vec2;

float DistanceToSegment(Vec2 a, Vec2 b, Vec2 p) {
  const Vec2 ab = b - a;
  const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
  float t = 0;
  // For a = (0, 0), b = (4, 0), p = (6, 0), t is 24 / 16 = 1.5, cut to 1, so the distance is 2,
  // measured to b. When a and b coincide, t stays 0 and the division is avoided.
  if (lengthSquared > 0) t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.f, 1.f);
  return (a + ab * t - p).Length();
}

// Enough samples per segment that a hit test along a drawn curve is off by far less than a handle.
constexpr int kSamplesPerSegment = 32;

}  // namespace

int PickHandle(const game::PathT& path, Vec2 at, float radius, bool controlsShown) {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  bool bestIsAnchor = false;
  for (int i = 0; i < path.NumPoints(); ++i) {
    const bool anchor = i % 3 == 0;
    if (!anchor && (!controlsShown || path.autoSetControlPoints)) continue;
    const float distance = (path[i] - at).Length();
    if (distance > radius) continue;
    // An anchor replaces a control point even when it is farther away; within one kind the nearer
    // wins, and a tie keeps the lower index.
    if ((anchor && !bestIsAnchor) || (anchor == bestIsAnchor && distance < bestDistance)) {
      best = i;
      bestDistance = distance;
      bestIsAnchor = anchor;
    }
  }
  return best;
}

int PickSegment(const game::PathT& path, Vec2 at, float radius) {
  if (!path.Problem().empty()) return -1;
  int best = -1;
  float bestDistance = radius;
  for (int s = 0; s < path.NumSegments(); ++s) {
    const auto p = path.GetPointsInSegment(s);
    Vec2 previous = p[0];
    for (int k = 1; k <= kSamplesPerSegment; ++k) {
      const Vec2 q = game::Bezier::EvaluateCubic(p[0], p[1], p[2], p[3], static_cast<float>(k) / kSamplesPerSegment);
      const float distance = DistanceToSegment(previous, q, at);
      // Starting from the radius makes a curve exactly that far away count; a tie goes to the
      // later segment.
      if (distance <= bestDistance) {
        best = s;
        bestDistance = distance;
      }
      previous = q;
    }
  }
  return best;
}

float DistanceToLine(std::span<const Vec2> line, Vec2 at) {
  if (line.empty()) return std::numeric_limits<float>::max();
  float best = (line[0] - at).Length();
  for (std::size_t i = 1; i < line.size(); ++i) best = std::min(best, DistanceToSegment(line[i - 1], line[i], at));
  return best;
}

game::PathT PathThrough(std::span<const Vec2> line) {
  if (line.size() < 2)
    throw std::invalid_argument("a path needs at least two points to run through, not " + std::to_string(line.size()));
  game::PathT path;
  // The controls start on top of their anchors and get their real places once all anchors are in.
  path.points = {line[0], line[0], line[1], line[1]};
  for (std::size_t i = 2; i < line.size(); ++i) path.AddSegment(line[i]);
  path.SetAutoSetControlPoints(true);
  return path;
}

}  // namespace app
