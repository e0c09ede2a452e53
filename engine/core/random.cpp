/*
 * Draws repeatable random numbers from one process-wide state. InitState replaces that state and
 * NextBits advances it, so results depend on the order of calls across all users.
 */
#include "engine/core/random.h"

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64.
struct State {
  std::uint64_t s[4];
};

State& Current() {
  static State state{{0x9e3779b97f4a7c15ull, 0xbf58476d1ce4e5b9ull, 0x94d049bb133111ebull, 1}};
  return state;
}

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::InitState(std::uint64_t seed) {
  auto& st = Current();
  // SplitMix advances seed through its reference, so the four words differ and even seed 0 gives a
  // usable state.
  for (auto& word : st.s) word = SplitMix(seed);
}

std::uint64_t Random::NextBits() {
  auto& s = Current().s;
  const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

// 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24, still below 1.
float Random::value() { return static_cast<float>(NextBits() >> 40) / static_cast<float>(1 << 24); }

float Random::Range(float min, float max) {
  // Dividing by 2^24 - 1 instead lets unit reach 1, which makes max attainable.
  const float unit = static_cast<float>(NextBits() >> 40) / static_cast<float>((1 << 24) - 1);
  return min + (max - min) * unit;
}

int Random::Range(int min, int maxExclusive) {
  // An empty range returns without advancing the sequence.
  if (maxExclusive <= min) return min;
  // Widened first, because the difference of two ints can overflow an int.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return min + static_cast<int>(NextBits() % span);
}

}  // namespace engine
