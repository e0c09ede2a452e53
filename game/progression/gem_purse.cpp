/*
 * Reads and pays from one saved balance, which counts as 0 while unset.
 */
#include "game/progression/gem_purse.h"

#include "sdk/core/saved_data.h"

namespace game {

using Plumkin::SavedData;

std::int32_t GemPurse::Balance() { return SavedData::GetInt(kBalanceKey, 0); }

bool GemPurse::TryPaying(std::int32_t price) {
  const std::int32_t balance = Balance();
  // Subtracting a negative price would raise the balance.
  if (price < 0 || balance < price) return false;
  SavedData::SetInt(kBalanceKey, balance - price);
  return true;
}

}  // namespace game
