/*
 * Evaluates, edits and samples a chain of cubic Bézier segments held in one flat point list. The
 * edits depend on an anchor standing at each multiple of 3, so segments are added and removed
 * three points at a time, and closing or opening the path adds or drops two. With automatic
 * controls on, adding, splitting and moving end by placing the controls around the touched anchor
 * again. Sampling refuses a list that breaks this layout before it reads any segment.
 */
#include "game/projects/path.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace game {

namespace {

using engine::Vec2;

// The clamp matters to the sampling loop, whose last step can carry t a little past 1 and must
// still land on the segment's end.
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return a + (b - a) * t;
}

// A zero vector stays zero, so coincident points give no direction instead of NaN.
Vec2 Normalised(Vec2 v) {
  const float length = v.Length();
  return length > 0 ? v * (1 / length) : Vec2{};
}

}  // namespace

namespace Bezier {

Vec2 EvaluateQuadratic(Vec2 a, Vec2 b, Vec2 c, float t) { return Lerp(Lerp(a, b, t), Lerp(b, c, t), t); }

Vec2 EvaluateCubic(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float t) {
  return Lerp(EvaluateQuadratic(a, b, c, t), EvaluateQuadratic(b, c, d, t), t);
}

}  // namespace Bezier

PathT::PathT(Vec2 centre)
    : points{centre + Vec2{-1, 0}, centre + Vec2{-0.5f, 0.5f}, centre + Vec2{0.5f, -0.5f}, centre + Vec2{1, 0}} {}

void PathT::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, points);
  RB_FIELD(v, isClosed);
  RB_FIELD(v, autoSetControlPoints);
}

// The second modulo brings negative indices into range: with 6 points, -1 gives 5 and 6 gives 0.
int PathT::LoopIndex(int i) const {
  const int n = NumPoints();
  return n == 0 ? 0 : ((i % n) + n) % n;
}

std::string PathT::Problem() const {
  const int n = NumPoints();
  if (isClosed ? (n % 3 != 0 || n < 6) : (n % 3 != 1 || n < 4))
    return std::string(isClosed ? "a closed" : "an open") + " path needs " +
           (isClosed ? "a multiple of 3 points, at least 6" : "3k + 1 points, at least 4") + ", not " +
           std::to_string(n);
  return {};
}

void PathT::SetIsClosed(bool value) {
  if (isClosed == value) return;
  isClosed = value;
  const int n = NumPoints();
  if (isClosed) {
    // The closing segment continues both ends smoothly: its first control mirrors the one before
    // the last anchor, its second mirrors the one after the first. This needs at least two points
    // in the list.
    points.push_back(points[n - 1] * 2 - points[n - 2]);
    points.push_back(points[0] * 2 - points[1]);
    if (autoSetControlPoints) {
      AutoSetAnchorControlPoints(0);
      AutoSetAnchorControlPoints(NumPoints() - 3);
    }
  } else {
    points.resize(points.size() - 2);
    if (autoSetControlPoints) AutoSetStartAndEndControls();
  }
}

void PathT::SetAutoSetControlPoints(bool value) {
  if (autoSetControlPoints == value) return;
  autoSetControlPoints = value;
  if (autoSetControlPoints) AutoSetAllControlPoints();
}

void PathT::AddSegment(Vec2 anchorPos) {
  // A closed path keeps its closing control points last: add the segment to the open chain and
  // close it again, or the new anchor would land on a control point's index.
  if (isClosed) {
    SetIsClosed(false);
    AddSegment(anchorPos);
    SetIsClosed(true);
    return;
  }
  const Vec2 last = points.back(), beforeLast = points[points.size() - 2];
  const Vec2 mirrored = last * 2 - beforeLast;
  // The first new control mirrors the last one across the old end anchor, so the curve passes
  // through it without a kink; the second lies halfway from there to the new anchor.
  points.push_back(mirrored);
  points.push_back((mirrored + anchorPos) * 0.5f);
  points.push_back(anchorPos);
  if (autoSetControlPoints) AutoSetAllAffectedControlPoints(NumPoints() - 1);
}

void PathT::SplitSegment(Vec2 anchorPos, int segmentIndex) {
  if (segmentIndex < 0 || segmentIndex >= NumSegments()) return;
  // The insertion point lies between the segment's two controls. For segment 0 the three points go
  // in at index 2, which puts the new anchor at 3 and its controls at 2 and 4; the zero vectors
  // are overwritten just below.
  const auto at = points.begin() + (segmentIndex * 3 + 2);
  points.insert(at, {Vec2{}, anchorPos, Vec2{}});
  if (autoSetControlPoints)
    AutoSetAllAffectedControlPoints(segmentIndex * 3 + 3);
  else
    AutoSetAnchorControlPoints(segmentIndex * 3 + 3);
}

bool PathT::DeleteSegment(int anchorIndex) {
  const int n = NumPoints();
  if (anchorIndex < 0 || anchorIndex >= n || anchorIndex % 3 != 0) return false;
  if ((isClosed && NumSegments() <= 2) || (!isClosed && NumSegments() <= 1)) return false;
  int first;
  if (anchorIndex == 0) {
    // The second control of the removed first segment leads into the next anchor. That anchor is
    // about to become index 0, so the control moves to the end of the list, where a closed path
    // keeps it.
    if (isClosed) points[n - 1] = points[2];
    first = 0;
  } else if (anchorIndex == n - 1 && !isClosed) {
    // An open path's last anchor goes with the two controls before it; an inner anchor, below,
    // goes with the control on each side.
    first = anchorIndex - 2;
  } else {
    first = anchorIndex - 1;
  }
  points.erase(points.begin() + first, points.begin() + first + 3);
  return true;
}

std::array<Vec2, 4> PathT::GetPointsInSegment(int i) const {
  // Only the last index can run past the list: on a closed path of 6 points, segment 1 is 3, 4, 5
  // and then 0.
  return {(*this)[i * 3], (*this)[i * 3 + 1], (*this)[i * 3 + 2], (*this)[LoopIndex(i * 3 + 3)]};
}

void PathT::MovePoint(int i, Vec2 pos) {
  if (i < 0 || i >= NumPoints()) return;
  const bool anchor = i % 3 == 0;
  if (!anchor && autoSetControlPoints) return;
  const Vec2 delta = pos - points[i];
  points[i] = pos;
  if (autoSetControlPoints) {
    AutoSetAllAffectedControlPoints(i);
    return;
  }
  if (anchor) {
    if (Exists(i + 1)) At(i + 1) = At(i + 1) + delta;
    if (Exists(i - 1)) At(i - 1) = At(i - 1) + delta;
    return;
  }
  // For control 2 the anchor is 3 and the opposite control 4; for control 4 the anchor is again 3
  // and the opposite 2. The opposite one turns to stay in line but keeps its own distance from the
  // anchor.
  const bool nextIsAnchor = (i + 1) % 3 == 0;
  const int anchorIndex = nextIsAnchor ? i + 1 : i - 1;
  const int oppositeIndex = nextIsAnchor ? i + 2 : i - 2;
  if (!Exists(oppositeIndex)) return;
  const Vec2 anchorPos = At(anchorIndex);
  const float distance = (anchorPos - At(oppositeIndex)).Length();
  At(oppositeIndex) = anchorPos + Normalised(anchorPos - pos) * distance;
}

std::vector<Vec2> PathT::CalculateEvenlySpacedPoints(float spacing, float resolution) const {
  // The negated test also refuses NaN, which a plain spacing <= 0 would let through.
  if (!(spacing > 0) || !std::isfinite(spacing))
    throw std::invalid_argument("path spacing must be above 0, not " + std::to_string(spacing));
  if (const std::string problem = Problem(); !problem.empty()) throw std::invalid_argument(problem);

  struct Estimate {
    std::array<Vec2, 4> p;
    float length;
  };
  std::vector<Estimate> segments;
  double total = 0;
  for (int s = 0; s < NumSegments(); ++s) {
    const auto p = GetPointsInSegment(s);
    const float net = (p[1] - p[0]).Length() + (p[2] - p[1]).Length() + (p[3] - p[2]).Length();
    // The length estimate sets how finely the segment is stepped: evenly spaced points on a line
    // of length 3 give 3 + 1.5 = 4.5, so 45 divisions at resolution 1.
    segments.push_back({p, (p[3] - p[0]).Length() + net / 2});
    total += segments.back().length;
  }
  // The control polygon bounds the curve's length, so this bounds the number of points.
  if (!std::isfinite(total) || total / spacing > static_cast<double>(kMaxSampledPoints))
    throw std::invalid_argument("path sampling at spacing " + std::to_string(spacing) + " gives more than " +
                                std::to_string(kMaxSampledPoints) + " points");

  std::vector<Vec2> result{points[0]};
  Vec2 previous = points[0];
  float carried = 0;
  for (const Estimate& segment : segments) {
    const auto& p = segment.p;
    const int divisions = std::max(1, static_cast<int>(std::ceil(segment.length * resolution * 10)));
    float t = 0;
    while (t <= 1) {
      t += 1.f / static_cast<float>(divisions);
      const Vec2 q = Bezier::EvaluateCubic(p[0], p[1], p[2], p[3], t);
      carried += (q - previous).Length();
      // carried is the distance walked since the last emitted point, and it runs on across segment
      // borders. With spacing 1 and 2.5 carried, points are placed 1.5 and then 0.5 back from q,
      // and 0.5 stays for the next step.
      while (carried >= spacing) {
        carried -= spacing;
        const Vec2 point = q + Normalised(previous - q) * carried;
        result.push_back(point);
        previous = point;
      }
      previous = q;
    }
  }
  return result;
}

void PathT::AutoSetAllControlPoints() {
  for (int a = 0; a < NumPoints(); a += 3) AutoSetAnchorControlPoints(a);
  AutoSetStartAndEndControls();
}

void PathT::AutoSetAllAffectedControlPoints(int updatedAnchorIndex) {
  for (int a = updatedAnchorIndex - 3; a <= updatedAnchorIndex + 3; a += 3)
    if ((a >= 0 && a < NumPoints()) || isClosed) AutoSetAnchorControlPoints(LoopIndex(a));
  AutoSetStartAndEndControls();
}

// dir points back towards the previous anchor, and the second distance is negative so that the
// next control lands on the other side. With neighbours at (-4, 0) and (2, 0) around (0, 0), the
// controls become (-2, 0) and (1, 0).
void PathT::AutoSetAnchorControlPoints(int anchorIndex) {
  const Vec2 anchorPos = points[anchorIndex];
  Vec2 dir;
  float distances[2] = {0, 0};
  if (anchorIndex - 3 >= 0 || isClosed) {
    const Vec2 offset = At(anchorIndex - 3) - anchorPos;
    dir = dir + Normalised(offset);
    distances[0] = offset.Length();
  }
  if (anchorIndex + 3 < NumPoints() || isClosed) {
    const Vec2 offset = At(anchorIndex + 3) - anchorPos;
    dir = dir - Normalised(offset);
    distances[1] = -offset.Length();
  }
  dir = Normalised(dir);
  for (int side = 0; side < 2; ++side) {
    const int control = anchorIndex + side * 2 - 1;
    if (Exists(control)) At(control) = anchorPos + dir * distances[side] * 0.5f;
  }
}

// An end anchor of an open path has one neighbour, so its control goes halfway to the segment's
// other control. That one is read here, so the inner controls must be placed first.
void PathT::AutoSetStartAndEndControls() {
  if (isClosed || NumPoints() < 4) return;
  const std::size_t n = points.size();
  points[1] = (points[0] + points[2]) * 0.5f;
  points[n - 2] = (points[n - 1] + points[n - 3]) * 0.5f;
}

}  // namespace game
