#pragma once

#include <cstdint>
#include <string>

namespace game {

// Every fourth completed shop ad pays; the label counts the ads towards the next payout.
struct ShopAdReward {
  static constexpr std::int32_t kAdsPerPayout = 4;
  static constexpr std::int32_t kPayout = 20;

  std::int32_t watched = 0;  // ads towards the next payout, 0..3
  std::int32_t gems = 0;     // paid by the ad just watched

  // After one more completed ad. A count out of range (an edited save) starts again from 0.
  static ShopAdReward After(std::int32_t watchedBefore);
  static std::string Label(std::int32_t watched);
};

// The wheel's price rises with each spin of a day and starts again on another day of the month.
struct WheelPricing {
  std::int32_t startingPrice = 10;
  std::int32_t priceIncrease = 5;

  struct Count {
    std::int32_t day = 0;    // day of the month the spins were counted on
    std::int32_t spins = 0;  // spins on that day
  };
  // The count to go on with today: the saved one on the same day, none on another day.
  static Count Today(Count saved, std::int32_t today);
  std::int32_t Price(std::int32_t spins) const { return startingPrice + (spins > 0 ? spins : 0) * priceIncrease; }
};

// The spin: the wheel speeds up to its peak, slows down to a stop, and the pointer ticks once per
// segment passed; the segment under the pointer at the end is the prize.
struct WheelSpin {
  static constexpr std::int32_t kSegments = 8;
  static constexpr std::int32_t kGemsSegment = 4;
  static constexpr std::int32_t kGemsPrize = 100;

  float peakSpeed = 720;  // degrees per second
  float speedIncreaseTime = 1;
  float speedDecreaseTime = 3;

  float Duration() const { return speedIncreaseTime + speedDecreaseTime; }
  float SpeedAt(float t) const;
  static std::int32_t Segment(std::int32_t ticks) { return ((ticks % kSegments) + kSegments) % kSegments; }
};

// The number a counting gem label shows after `progress` (0..1 and beyond) of its count.
std::int32_t CountedValue(std::int32_t from, std::int32_t to, float progress);

}  // namespace game
