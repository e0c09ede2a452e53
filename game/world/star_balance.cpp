#include "game/world/star_balance.h"

#include <algorithm>
#include <cmath>

namespace game {

bool StarBalance::TryPay(std::int32_t starsToPay) {
  if (starPoints < starsToPay) return false;
  starPoints -= starsToPay;
  return true;
}

StarCountDown::StarCountDown(std::int32_t startingValue, std::int32_t finishValue)
    : startingValue_(startingValue), finishValue_(finishValue), shown_(startingValue) {}

std::optional<std::int32_t> StarCountDown::Advance(double frameTime) {
  if (Finished()) return std::nullopt;
  elapsed_ += frameTime;
  secondFrame_ = !secondFrame_;
  if (secondFrame_) return std::nullopt;
  // Frame times add up to a little over one second as often as to a little under: the floor
  // would then land one below the balance.
  const double value = std::floor(startingValue_ - elapsed_ * (static_cast<double>(startingValue_) - finishValue_));
  shown_ = static_cast<std::int32_t>(std::max(value, static_cast<double>(finishValue_)));
  return shown_;
}

}  // namespace game
