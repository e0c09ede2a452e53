#pragma once

#include <cstdint>

namespace game {

// The level's coins: the balance, and the total earned in the level, which payments do not lower
// (the money objective and analytics read it).
class CoinBalance {
 public:
  std::int32_t moneyGathered = 0;
  std::int32_t playerCurrentMoney = 0;

  void Earn(std::int32_t amount);
  // Pays only when the balance covers the whole amount; a refusal changes nothing.
  bool TryPay(std::int32_t amount);
};

}  // namespace game
