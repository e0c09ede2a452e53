#pragma once

#include <cmath>
#include <vector>

namespace game {

// The length of a track drawn through its way points in order: the sum of the straight
// distances between consecutive points (0 for fewer than two). Any point type with x and y.
template <class Point>
float TrackStepsLength(const std::vector<Point>& steps) {
  float length = 0;
  for (std::size_t i = 1; i < steps.size(); ++i) {
    const float dx = steps[i].x - steps[i - 1].x;
    const float dy = steps[i].y - steps[i - 1].y;
    length += std::sqrt(dx * dx + dy * dy);
  }
  return length;
}

}  // namespace game
