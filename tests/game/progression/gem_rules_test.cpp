/*
 * Checks the gem rules as plain values, without engine objects: ad rewards, wheel prices by day,
 * the spin's speed curve, the counting label and a balance kept in an in-memory store.
 */
#include "game/progression/gem_rules.h"

#include <gtest/gtest.h>

#include "game/progression/item_store.h"
#include "game/progression/premium_currency.h"

namespace game {
namespace {

TEST(ShopAdRewardTest, EveryFourthAdPaysTwentyAndTheCountStartsAgain) {
  struct Case {
    std::int32_t before, after, gems;
    const char* label;
  };
  const Case cases[] = {
      {0, 1, 0, "1/4"},  {2, 3, 0, "3/4"},
      {3, 0, 20, "0/4"}, {7, 1, 0, "1/4"},  // a count out of range starts again rather than never paying
      {-2, 1, 0, "1/4"},
  };
  for (const Case& c : cases) {
    const ShopAdReward reward = ShopAdReward::After(c.before);
    EXPECT_EQ(reward.watched, c.after) << c.before;
    EXPECT_EQ(reward.gems, c.gems) << c.before;
    EXPECT_EQ(ShopAdReward::Label(reward.watched), c.label) << c.before;
  }
}

TEST(WheelPricingTest, ThePriceRisesWithEachSpinOfADay) {
  const WheelPricing pricing{10, 5};
  struct Case {
    const char* name;
    WheelPricing::Count saved;
    std::int32_t today;
    std::int32_t spins, price;
  };
  // The saved day decides whether the count is kept: {14, 3} costs 10 + 3 x 5 = 25 on day 14 and
  // 10 on day 15.
  const Case cases[] = {
      {"first spin ever", {0, 0}, 14, 0, 10},
      {"after two spins today", {14, 2}, 14, 2, 20},
      {"restart after three spins today", {14, 3}, 14, 3, 25},
      {"another day of the month", {14, 3}, 15, 0, 10},
      {"same day number next month", {14, 0}, 14, 0, 10},
  };
  for (const Case& c : cases) {
    const WheelPricing::Count count = WheelPricing::Today(c.saved, c.today);
    EXPECT_EQ(count.day, c.today) << c.name;
    EXPECT_EQ(count.spins, c.spins) << c.name;
    EXPECT_EQ(pricing.Price(count.spins), c.price) << c.name;
  }
}

TEST(WheelSpinTest, SpeedRisesToItsPeakThenFallsToAStop) {
  const WheelSpin spin{600, 1, 3};
  EXPECT_FLOAT_EQ(spin.SpeedAt(0.5f), 300);
  EXPECT_FLOAT_EQ(spin.SpeedAt(1), 600);
  // Halfway through the 3 s fall, which starts at 1 s: 600 x (1 - 1.5 / 3) = 300.
  EXPECT_FLOAT_EQ(spin.SpeedAt(2.5f), 300);
  EXPECT_FLOAT_EQ(spin.SpeedAt(4), 0);
  // Indexes wrap at eight: 12 - 8 = 4.
  EXPECT_EQ(WheelSpin::Segment(12), 4);
  EXPECT_EQ(WheelSpin::Segment(8), 0);
}

TEST(CountedValueTest, CountsFromTheShownValueToTheBalance) {
  EXPECT_EQ(CountedValue(50, 62, 0), 50);
  EXPECT_EQ(CountedValue(50, 62, 0.5f), 56);
  // 50 + 12 x 0.99 = 61.88 is cut to 61, so the label does not reach the balance early.
  EXPECT_EQ(CountedValue(50, 62, 0.99f), 61);
  EXPECT_EQ(CountedValue(50, 62, 1.2f), 62);
  EXPECT_EQ(CountedValue(62, 50, 0.5f), 56);  // counting down
}

TEST(PremiumCurrencyTest, StartingBonusOnceAndTheWaitingReward) {
  MemoryItemStore store;
  PremiumCurrency gems(store);
  EXPECT_TRUE(gems.GiveStartingBonus());
  EXPECT_FALSE(gems.GiveStartingBonus());
  EXPECT_EQ(gems.Balance(), 50);

  store.ints["AddPCAmount"] = 12;
  EXPECT_EQ(gems.TakeWaitingReward(), 12);
  EXPECT_EQ(gems.Balance(), 62);
  EXPECT_EQ(store.ints["AddPCAmount"], 0);
  // Taking the reward cleared its key, so a second call pays nothing.
  EXPECT_EQ(gems.TakeWaitingReward(), 0);

  EXPECT_FALSE(gems.TryPaying(63));
  // Subtracting a negative price would add gems, so it is refused like one too high.
  EXPECT_FALSE(gems.TryPaying(-1));
  EXPECT_EQ(gems.Balance(), 62);
}

}  // namespace
}  // namespace game
