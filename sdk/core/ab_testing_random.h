#pragma once

#include <cstdint>
#include <functional>

namespace Plumkin {

// Uniform draws for decisions taken once per install (the A/B test, analytics sampling). Not the
// engine's seeded random numbers: those repeat the same sequence on every device, which would put
// every install into the same test and the same sample. Tests set a source of their own.
class SamplingRandom {
 public:
  using Source = std::function<double()>;

  // A number in [0, 1).
  static double Value();
  // An integer in [0, count); 0 when count is not positive.
  static std::int32_t Index(std::int32_t count);

  // Draws come from `source` (its results are clamped into [0, 1)); nullptr: the device's entropy.
  static void SetSource(Source source);
  static void Reset();
};

}  // namespace Plumkin
