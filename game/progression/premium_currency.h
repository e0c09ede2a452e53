#pragma once

#include <cstdint>

namespace game {

class ItemStore;

// The gem balance in the saved data and every rule that moves it. The debug switch "NoAds"
// makes item purchases free.
class PremiumCurrency {
 public:
  static constexpr const char* kAmountKey = "PCAmount";
  static constexpr const char* kNoAdsKey = "NoAds";
  static constexpr const char* kStartingBonusKey = "StartingBonus";
  static constexpr const char* kWaitingRewardKey = "AddPCAmount";
  static constexpr std::int32_t kStartingBonus = 50;

  explicit PremiumCurrency(ItemStore& store) : store_(store) {}

  std::int32_t Balance() const;
  void Add(std::int32_t amount);
  // Pays only when the balance covers the whole amount.
  bool TryPaying(std::int32_t amount);
  // The price an item costs now: nothing while "NoAds" is 1.
  std::int32_t ItemPrice(std::int32_t price) const;
  bool AdsAreFree() const;

  // The gems of a fresh install, once per install; true when given now.
  bool GiveStartingBonus();
  // Moves a level-end reward waiting in "AddPCAmount" into the balance; the amount moved.
  std::int32_t TakeWaitingReward();

 private:
  ItemStore& store_;
};

}  // namespace game
