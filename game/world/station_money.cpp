/*
 * Computes a station's money store, its limits and its display values from the arguments alone,
 * keeping no state.
 */
#include "game/world/station_money.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/number_text.h"

namespace game {

namespace {

// 100 shows as 100, 37.5 as 37.5.
std::string ShortestDecimal(float value) {
  char buffer[64];
  const auto result = engine::ToCharsFixed(buffer, buffer + sizeof buffer, value);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::to_string(value);
}

}  // namespace

float StationMoney::AfterOneSecond(float currentlyGatheredMoney, float moneyPerMinute, float maxGoldStored) {
  // With 37 stored, 90 per minute and a capacity of 37.5, the sum 38.5 is cut to 37.5. Full keeps
  // the upper bound from going below zero, as std::clamp needs ordered bounds.
  return std::clamp(currentlyGatheredMoney + moneyPerMinute / 60.f, 0.f, Full(maxGoldStored));
}

float StationMoney::Full(float maxGoldStored) { return std::max(0.f, maxGoldStored); }

std::string StationMoney::Label(float currentlyGatheredMoney, float maxGoldStored) {
  return std::to_string(static_cast<long long>(std::floor(currentlyGatheredMoney))) + "/" + ShortestDecimal(maxGoldStored);
}

float StationMoney::Fill(float currentlyGatheredMoney, float maxGoldStored) {
  // Avoids dividing by zero.
  return maxGoldStored > 0 ? currentlyGatheredMoney / maxGoldStored : 0;
}

}  // namespace game
