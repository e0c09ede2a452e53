/*
 * Checks StationMoney's per-second gain, label and fill on plain numbers, with no runtime or
 * station.
 */
#include "game/world/station_money.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

TEST(StationMoneyTest, EachSecondAddsASixtiethOfTheRateWithinTheCapacity) {
  struct Case {
    float current, perMinute, capacity, after;
  };
  // 99.9 + 30/60 would be 100.4 and stops at 100; 3 - 600/60 would be -7 and stops at 0; a
  // capacity of -5 acts as 0.
  for (const Case c : {Case{0, 30, 100, 0.5f}, Case{99.9f, 30, 100, 100}, Case{100, 30, 100, 100}, Case{5, 0, 100, 5},
                       Case{0, 60, 0, 0}, Case{3, -600, 100, 0}, Case{1, 60, -5, 0}}) {
    EXPECT_FLOAT_EQ(StationMoney::AfterOneSecond(c.current, c.perMinute, c.capacity), c.after)
        << c.current << " at " << c.perMinute << "/min, capacity " << c.capacity;
  }
}

TEST(StationMoneyTest, TheLabelShowsWholeCoinsOverTheCapacityInShortestForm) {
  struct Case {
    float current, capacity;
    std::string label;
    float fill;
  };
  // The amount is cut, not rounded, so 12.9 shows as 12. With zero capacity the fill is 0 instead
  // of a division by zero.
  for (const Case& c : {Case{0, 100, "0/100", 0}, Case{0.5f, 100, "0/100", 0.005f}, Case{12.9f, 37.5f, "12/37.5", 12.9f / 37.5f},
                        Case{100, 100, "100/100", 1}, Case{0, 0, "0/0", 0}}) {
    EXPECT_EQ(StationMoney::Label(c.current, c.capacity), c.label);
    EXPECT_FLOAT_EQ(StationMoney::Fill(c.current, c.capacity), c.fill) << c.label;
  }
  EXPECT_FLOAT_EQ(StationMoney::Full(37.5f), 37.5f);
  EXPECT_FLOAT_EQ(StationMoney::Full(-1), 0);
}

}  // namespace
}  // namespace game
