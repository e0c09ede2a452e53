/*
 * Every change reads the stored amount and writes the new one back; no balance is kept here, so
 * instances sharing a store agree.
 */
#include "game/progression/premium_currency.h"

#include "game/progression/item_store.h"

namespace game {

std::int32_t PremiumCurrency::Balance() const { return store_.GetInt(kAmountKey, 0); }

void PremiumCurrency::Add(std::int32_t amount) { store_.SetInt(kAmountKey, Balance() + amount); }

bool PremiumCurrency::TryPaying(std::int32_t amount) {
  // A negative amount would raise the balance when subtracted. Paying 0 succeeds even with no
  // gems.
  if (amount < 0 || Balance() < amount) return false;
  store_.SetInt(kAmountKey, Balance() - amount);
  return true;
}

bool PremiumCurrency::AdsAreFree() const { return store_.GetInt(kNoAdsKey, 0) == 1; }

std::int32_t PremiumCurrency::ItemPrice(std::int32_t price) const { return AdsAreFree() ? 0 : price; }

bool PremiumCurrency::GiveStartingBonus() {
  if (store_.GetInt(kStartingBonusKey, 0) != 0) return false;
  store_.SetInt(kStartingBonusKey, 1);
  Add(kStartingBonus);
  return true;
}

std::int32_t PremiumCurrency::TakeWaitingReward() {
  const std::int32_t waiting = store_.GetInt(kWaitingRewardKey, 0);
  if (waiting <= 0) return 0;
  // Emptied before the gems are added, so stopping between the two writes cannot give the reward
  // twice.
  store_.SetInt(kWaitingRewardKey, 0);
  Add(waiting);
  return waiting;
}

}  // namespace game
