/*
 * Earning raises both counters; paying lowers only the balance, and a successful payment never
 * leaves it negative.
 */
#include "game/world/coin_balance.h"

namespace game {

void CoinBalance::Earn(std::int32_t amount) {
  moneyGathered += amount;
  playerCurrentMoney += amount;
}

bool CoinBalance::TryPay(std::int32_t amount) {
  if (playerCurrentMoney < amount) return false;
  playerCurrentMoney -= amount;
  return true;
}

}  // namespace game
