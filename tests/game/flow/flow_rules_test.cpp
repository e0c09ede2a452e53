/*
 * Checks the rules of a level's end as plain values, without a running engine: stars and reward
 * from play time, the day countdown with its hand angles, and the latch that accepts one result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/day_clock.h"
#include "game/flow/finish_latch.h"
#include "game/flow/star_rating.h"

namespace game {
namespace {

// The stars are the thresholds still above the elapsed time. At 150 s these are 300 and 180, so
// two; with no thresholds there is nothing to earn.
TEST(StarRatingTest, EachThresholdTheTimeHasReachedCostsAStar) {
  struct Case {
    std::vector<float> thresholds;
    double elapsed;
    int stars;
  };
  const Case cases[] = {
      {{300, 180, 120}, 100, 3}, {{300, 180, 120}, 150, 2}, {{300, 180, 120}, 400, 0},
      {{300, 180, 120}, 120, 2},  // reaching a threshold exactly costs its star
      {{120, 300, 180}, 150, 2},  // unsorted thresholds count the same
      {{}, 10, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StarRating::StarsEarned(c.elapsed, c.thresholds), c.stars) << c.elapsed << " s";
}

// The floor still holds at 571.4 s, and 700 s is the first case above it with 9.
TEST(StarRatingTest, TheRewardGrowsWithPlayTimeFromAFloorOfEight) {
  const std::pair<double, int> cases[] = {{0, 8}, {200, 8}, {571.4, 8}, {700, 9}, {1000, 14}, {1200, 16}};
  for (auto [seconds, reward] : cases) EXPECT_EQ(StarRating::CurrencyReward(seconds), reward) << seconds << " s";
}

TEST(DayClockTest, AThreeDayClockShowsThreeToZeroAndRunsOutAfterFourDays) {
  DayClock clock{3, 10};
  std::vector<int> shown{clock.DaysLeft()};
  DayClock::Step last = DayClock::Step::None;
  int frames = 0;
  // Each day takes 20 steps of 0.5 s. The first three days end with DayEnded and the fourth with
  // RanOut, which adds no entry to the list. The frame limit stops the loop if RanOut never comes.
  while (last != DayClock::Step::RanOut && frames < 10000) {
    last = clock.Advance(0.5f);
    ++frames;
    if (last == DayClock::Step::DayEnded) shown.push_back(clock.DaysLeft());
  }
  EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(last, DayClock::Step::RanOut);
  EXPECT_EQ(frames, 80);  // 4 days x 10 s
}

TEST(DayClockTest, HandsTurnClockwiseOnceADayAndTwelveTimesForTheSmallHand) {
  DayClock clock{1, 8};
  // 2 s of an 8 s day is a quarter turn, and clockwise is negative. The small hand turns twelve
  // times as far, 12 x -90 = -1080, and is not wrapped to one turn.
  clock.Advance(2);
  EXPECT_FLOAT_EQ(clock.BigArmAngle(), -90);
  EXPECT_FLOAT_EQ(clock.SmallArmAngle(), -1080);
}

TEST(DayClockTest, AClockWithoutADayLengthNeverEndsADay) {
  DayClock clock{0, 0};
  // A zero day length must not be divided by, so the angle stays 0 however much time passes.
  EXPECT_EQ(clock.Advance(1000), DayClock::Step::None);
  EXPECT_EQ(clock.currentDay, 0);
  EXPECT_FLOAT_EQ(clock.BigArmAngle(), 0);
}

TEST(FinishLatchTest, TheFirstEndSettlesTheLevel) {
  FinishLatch latch;
  // Running is no result: it is refused and leaves the latch open for the win that follows.
  EXPECT_FALSE(latch.Finish(FinishLatch::Outcome::Running));
  EXPECT_TRUE(latch.Finish(FinishLatch::Outcome::Won));
  EXPECT_FALSE(latch.Finish(FinishLatch::Outcome::Won));
  EXPECT_FALSE(latch.Finish(FinishLatch::Outcome::Lost));
  EXPECT_EQ(latch.outcome(), FinishLatch::Outcome::Won);
}

}  // namespace
}  // namespace game
