#pragma once

#include <cstdint>

namespace game {

class ItemStore;

// The gem balance in the saved data. The debug switch "NoAds" makes item purchases free.
class PremiumCurrency {
 public:
  static constexpr const char* kAmountKey = "PCAmount";
  static constexpr const char* kNoAdsKey = "NoAds";

  explicit PremiumCurrency(ItemStore& store) : store_(store) {}

  std::int32_t Balance() const;
  void Add(std::int32_t amount);
  // Pays only when the balance covers the whole amount.
  bool TryPaying(std::int32_t amount);
  // The price an item costs now: nothing while "NoAds" is 1.
  std::int32_t ItemPrice(std::int32_t price) const;

 private:
  ItemStore& store_;
};

}  // namespace game
