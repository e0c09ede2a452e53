/*
 * Walks one CoinBalance through 100 - 40 + 30 + 30 = 120 and then down to zero, showing that
 * TryPay is all or nothing while moneyGathered adds up the earnings alone.
 */
#include "game/world/coin_balance.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(CoinBalanceTest, PaymentsNeedTheWholeAmountAndEarningsAlsoCountAsGathered) {
  CoinBalance coins;
  coins.playerCurrentMoney = 100;
  EXPECT_TRUE(coins.TryPay(40));
  coins.Earn(30);
  coins.Earn(30);
  EXPECT_EQ(coins.playerCurrentMoney, 120);
  EXPECT_EQ(coins.moneyGathered, 60) << "payments do not lower what was earned";

  EXPECT_TRUE(coins.TryPay(120));
  EXPECT_EQ(coins.playerCurrentMoney, 0);
  EXPECT_FALSE(coins.TryPay(1));
  EXPECT_EQ(coins.playerCurrentMoney, 0) << "a refusal pays nothing";
  EXPECT_TRUE(coins.TryPay(0));
}

}  // namespace
}  // namespace game
