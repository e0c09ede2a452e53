#pragma once

#include <cmath>

namespace game {

// A countdown that comes round every `period` seconds: it fires on the frame it falls below 0
// and starts again from the period.
struct RecheckCountdown {
  float left = 10;

  bool Tick(float frameTime, float period) {
    left -= frameTime;
    if (left >= 0) return false;
    left = period;
    return true;
  }
};

// Time that adds up and fires once it strictly exceeds the interval, then starts from 0.
struct IntervalClock {
  float passed = 0;

  bool Tick(float frameTime, float interval) {
    passed += frameTime;
    if (passed <= interval) return false;
    passed = 0;
    return true;
  }
};

// A bank's store grows by a fraction per joined station, always from its starting values.
struct BankBonus {
  float maxGoldStored = 0;
  float moneyPerMinute = 0;

  static BankBonus Recount(float startingMaxGoldStored, float startingMoneyPerMinute, float extraCoinAmount,
                           int connectedStations) {
    const float factor = 1 + extraCoinAmount * static_cast<float>(connectedStations);
    return {std::floor(startingMaxGoldStored * factor), startingMoneyPerMinute * factor};
  }
};

}  // namespace game
