/*
 * Plain arithmetic for ad rewards, wheel and counting label; counts come in as arguments and go
 * out as results.
 */
#include "game/progression/gem_rules.h"

#include <cmath>

namespace game {

ShopAdReward ShopAdReward::After(std::int32_t watchedBefore) {
  if (watchedBefore < 0 || watchedBefore >= kAdsPerPayout) watchedBefore = 0;
  // 3 watched before gives {0, 20}; 2 gives {3, 0}.
  if (watchedBefore == kAdsPerPayout - 1) return {0, kPayout};
  return {watchedBefore + 1, 0};
}

std::string ShopAdReward::Label(std::int32_t watched) {
  return std::to_string(watched) + "/" + std::to_string(kAdsPerPayout);
}

WheelPricing::Count WheelPricing::Today(Count saved, std::int32_t today) {
  if (saved.day == today) return saved;
  return {today, 0};
}

float WheelSpin::SpeedAt(float t) const {
  // Also keeps a zero ramp time out of the divisions below. With the defaults, t = 0.5 and t = 2.5
  // both give 360.
  if (t < 0 || t >= Duration()) return 0;
  if (t < speedIncreaseTime) return peakSpeed * t / speedIncreaseTime;
  return peakSpeed * (1 - (t - speedIncreaseTime) / speedDecreaseTime);
}

std::int32_t CountedValue(std::int32_t from, std::int32_t to, float progress) {
  if (progress >= 1) return to;
  if (progress <= 0) return from;
  const double value = std::floor(from + static_cast<double>(progress) * (to - from));
  return static_cast<std::int32_t>(value);
}

}  // namespace game
