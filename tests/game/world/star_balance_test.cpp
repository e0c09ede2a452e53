#include "game/world/star_balance.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// Every number the count-down shows, frame by frame, until it ends.
std::vector<int> ShownNumbers(StarCountDown countDown, double frame, int maxFrames = 10000) {
  std::vector<int> shown;
  for (int i = 0; i < maxFrames && !countDown.Finished(); ++i)
    if (const auto value = countDown.Advance(frame)) shown.push_back(*value);
  return shown;
}

TEST(StarBalanceTest, APaymentNeedsTheWholeAmount) {
  StarBalance stars;
  stars.starPoints = 25;
  EXPECT_FALSE(stars.TryPay(26));
  EXPECT_EQ(stars.starPoints, 25);
  EXPECT_TRUE(stars.TryPay(10));
  EXPECT_EQ(stars.starPoints, 15);
  stars.Change(-20);
  EXPECT_EQ(stars.starPoints, -5);
}

TEST(StarCountDownTest, EndsExactlyOnTheNewBalanceAndNeverPassesIt) {
  struct Case {
    int from, to;
    double frame;
  };
  // At 60 fps the frame times of one second add up to a hair over 1, where the floor lands one
  // below the balance.
  for (const Case c : {Case{25, 15, 1.0 / 60}, Case{1000, 3, 1.0 / 60}, Case{100000, 1, 1.0 / 60},
                       Case{5000, 4999, 1.0 / 60}, Case{40, 0, 1.0 / 30}, Case{77, 20, 1.0 / 144},
                       Case{10, 0, static_cast<float>(1.0 / 60)}}) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to << " at " << c.frame);
    const std::vector<int> shown = ShownNumbers(StarCountDown(c.from, c.to), c.frame);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), c.to);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_GE(shown[i], c.to) << "frame pair " << i;
      EXPECT_LE(shown[i], c.from);
      if (i > 0) {
        EXPECT_LE(shown[i], shown[i - 1]);
      }
    }
    // About a second, changing every second frame (a short count ends a little early).
    if (c.from - c.to >= 1000) {
      EXPECT_NEAR(static_cast<double>(shown.size()) * 2 * c.frame, 1.0, 2 * c.frame + 1e-9);
    }
  }
}

TEST(StarCountDownTest, ChangesOnlyEverySecondFrameAndWaitsWhileTimeStands) {
  StarCountDown countDown(20, 10);
  EXPECT_FALSE(countDown.Advance(0.25));
  EXPECT_EQ(countDown.Advance(0.25), 15);
  EXPECT_FALSE(countDown.Advance(0));
  EXPECT_EQ(countDown.Advance(0), 15) << "a paused game does not count down";
  EXPECT_FALSE(countDown.Finished());
  EXPECT_FALSE(countDown.Advance(0.5));
  EXPECT_EQ(countDown.Advance(0.5), 10);
  EXPECT_TRUE(countDown.Finished());
  EXPECT_FALSE(countDown.Advance(1));
}

TEST(StarCountDownTest, NothingToCountIsFinishedAtOnce) {
  EXPECT_TRUE(StarCountDown(7, 7).Finished());
  EXPECT_TRUE(ShownNumbers(StarCountDown(7, 7), 1.0 / 60).empty());
}

}  // namespace
}  // namespace game
