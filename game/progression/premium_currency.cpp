#include "game/progression/premium_currency.h"

#include "game/progression/item_store.h"

namespace game {

std::int32_t PremiumCurrency::Balance() const { return store_.GetInt(kAmountKey, 0); }

void PremiumCurrency::Add(std::int32_t amount) { store_.SetInt(kAmountKey, Balance() + amount); }

bool PremiumCurrency::TryPaying(std::int32_t amount) {
  if (amount < 0 || Balance() < amount) return false;
  store_.SetInt(kAmountKey, Balance() - amount);
  return true;
}

std::int32_t PremiumCurrency::ItemPrice(std::int32_t price) const { return store_.GetInt(kNoAdsKey, 0) == 1 ? 0 : price; }

}  // namespace game
