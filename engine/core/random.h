#pragma once

#include <cstdint>

namespace engine {

// The seeded random-number source. The same seed gives the same sequence on every machine
// (no standard-library distributions, whose results differ between implementations).
class Random {
 public:
  static void InitState(std::uint64_t seed);
  // A float in [0, 1).
  static float value();
  // A float in [min, max].
  static float Range(float min, float max);
  // An integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  static std::uint64_t NextBits();
};

}  // namespace engine
