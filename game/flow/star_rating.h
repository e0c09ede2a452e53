#pragma once

#include <cmath>
#include <cstdint>
#include <span>

namespace game {

// How a won level is scored and what the finish rewards, from the game time the round took.
struct StarRating {
  // One star for each threshold the elapsed time has not reached. The thresholds need not be
  // sorted: every one the player was slower than costs a star.
  static int StarsEarned(double elapsedSeconds, std::span<const float> starTimes) {
    int stars = 0;
    for (float threshold : starTimes)
      if (elapsedSeconds < threshold) ++stars;
    return stars;
  }

  static constexpr std::int32_t kMinimumReward = 8;

  // Premium currency offered at the finish: 1.4 per hundred seconds played, at least 8.
  static std::int32_t CurrencyReward(double elapsedSeconds) {
    const auto reward = static_cast<std::int32_t>(std::floor(elapsedSeconds / 100.0 * 1.4));
    return reward > kMinimumReward ? reward : kMinimumReward;
  }
};

}  // namespace game
