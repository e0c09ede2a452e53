/*
 * Draws uniform numbers from one shared state that holds an optional injected source and a
 * generator seeded from std::random_device; Index scales what Value returns.
 */
#include "sdk/core/ab_testing_random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Plumkin {
namespace {

struct SamplingRandomState {
  SamplingRandom::Source source;
  std::mt19937_64 generator{std::random_device{}()};
};

SamplingRandomState& State() {
  static SamplingRandomState state;
  return state;
}

}  // namespace

double SamplingRandom::Value() {
  SamplingRandomState& state = State();
  double value = 0;
  if (state.source) {
    value = state.source();
  } else {
    // 53 random bits: every double in [0, 1) that the draw can give is equally likely.
    value = static_cast<double>(state.generator() >> 11) * 0x1.0p-53;
  }
  if (!(value >= 0)) return 0;  // also NaN
  return std::min(value, std::nextafter(1.0, 0.0));
}

std::int32_t SamplingRandom::Index(std::int32_t count) {
  if (count <= 0) return 0;
  // The cast drops the fraction: a draw of 0.5 with count 3 gives 1.5, hence index 1.
  auto index = static_cast<std::int32_t>(Value() * count);
  return std::clamp(index, 0, count - 1);
}

void SamplingRandom::SetSource(Source source) { State().source = std::move(source); }

// Removes only the source; the generator goes on from where it was.
void SamplingRandom::Reset() { State().source = nullptr; }

}  // namespace Plumkin
