#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace game {

// Cubic and quadratic Bézier points; t is clamped to [0, 1].
namespace Bezier {
engine::Vec2 EvaluateQuadratic(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, float t);
engine::Vec2 EvaluateCubic(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d, float t);
}  // namespace Bezier

// A chain of cubic Bézier segments sharing their end points: anchors at 0, 3, 6, ..., the two
// control points of a segment between its anchors. A closed path keeps two more control points
// at the end of the list for the segment from the last anchor back to the first.
class PathT {
 public:
  std::vector<engine::Vec2> points;
  bool isClosed = false;
  bool autoSetControlPoints = false;

  PathT() = default;  // no points: a record to be filled from a file
  // One segment from centre - (1, 0) to centre + (1, 0).
  explicit PathT(engine::Vec2 centre);

  void Fields(engine::FieldVisitor& v);

  engine::Vec2 operator[](int i) const { return points[static_cast<std::size_t>(i)]; }
  bool IsClosed() const { return isClosed; }
  void SetIsClosed(bool value);
  bool AutoSetControlPoints() const { return autoSetControlPoints; }
  void SetAutoSetControlPoints(bool value);
  int NumPoints() const { return static_cast<int>(points.size()); }
  int NumSegments() const { return NumPoints() / 3; }

  void AddSegment(engine::Vec2 anchorPos);
  void SplitSegment(engine::Vec2 anchorPos, int segmentIndex);
  // False (and nothing changes) when the path would lose its last segment.
  bool DeleteSegment(int anchorIndex);
  std::array<engine::Vec2, 4> GetPointsInSegment(int i) const;
  void MovePoint(int i, engine::Vec2 pos);
  // Points along the path at equal arc distance, the first anchor first. Throws
  // std::invalid_argument for a spacing that is not above 0 (it would never end), for a path
  // that is not a whole chain of segments, or for more points than a track could use.
  std::vector<engine::Vec2> CalculateEvenlySpacedPoints(float spacing, float resolution = 1) const;
  int LoopIndex(int i) const;

  // Why the point list is not a whole chain of segments (an open path needs 3k + 1 points with
  // k >= 1, a closed one 3k with k >= 2), or empty when it is.
  std::string Problem() const;
  // Places every control point from the anchors.
  void AutoSetAllControlPoints();

  static constexpr std::size_t kMaxSampledPoints = 100000;

 private:
  bool Exists(int i) const { return (i >= 0 && i < NumPoints()) || isClosed; }
  void AutoSetAllAffectedControlPoints(int updatedAnchorIndex);
  void AutoSetAnchorControlPoints(int anchorIndex);
  void AutoSetStartAndEndControls();
  engine::Vec2& At(int i) { return points[static_cast<std::size_t>(LoopIndex(i))]; }
};

}  // namespace game
