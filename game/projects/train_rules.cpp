/*
 * Holds the arithmetic behind trains as plain functions on values: choosing a target, stepping
 * through prices and turning the picture. Nothing here touches the scene, so callers pass in what
 * they know and apply the result themselves.
 */
#include "game/projects/train_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

std::optional<std::size_t> PickRichestStation(float bestMoney, std::span<const TrainCandidate> candidates,
                                              const std::function<bool(std::size_t)>& reachable) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const TrainCandidate& c = candidates[i];
    if (c.isCurrent || c.money < bestMoney || c.assigned) continue;
    if (!reachable(i)) continue;
    best = i;
    // Raising the bar spares route searches: after a 5 is accepted, a later 4 is skipped without
    // asking.
    bestMoney = c.money;
  }
  return best;
}

std::optional<std::int32_t> PriceSteps::NextPrice() const {
  if (SoldOut()) return std::nullopt;
  // SoldOut has already ruled out a negative count, so the cast cannot wrap.
  return prices[static_cast<std::size_t>(bought)];
}

std::optional<std::int32_t> PriceSteps::LabelPrice() const {
  if (prices.empty()) return std::nullopt;
  if (auto next = NextPrice()) return next;
  return prices.back();
}

TrainFacing TrainFacing::Towards(float fromX, float fromY, float toX, float toY) {
  TrainFacing facing;
  const float dx = toX - fromX, dy = toY - fromY;
  if (dx != 0 || dy != 0) {
    float degrees = std::atan2(dy, dx) * 180 / std::numbers::pi_v<float>;
    if (degrees < 0) degrees += 360;
    // Left-pointing angles are turned half round to stay upright: heading (-1, 1) gives 135, then
    // -45. Heading (1, -1) gives 315, brought to -45 below.
    if (degrees >= 90 && degrees < 270) degrees -= 180;
    if (degrees >= 270) degrees -= 360;
    facing.rotationZ = degrees;
  }
  facing.scaleX = fromX < toX ? -1.f : 1.f;
  return facing;
}

}  // namespace game
