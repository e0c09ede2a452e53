/*
 * Checks a worker's water need as a plain value that tests move along by hand. Drain lowers the
 * amount and reports when the need runs dry or has been refilled, Fill raises the amount and
 * decides about the splash, and SplashTick counts the splash down. Fill leaves the empty flag
 * alone, so a refill takes effect in the next Drain.
 */
#include "game/workers/water_need.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// The starting values differ from one another, so a mixed-up pace field would show.
WaterNeed Need(float amount) {
  WaterNeed need;
  need.timeToEmpty = 60;
  need.workEfficiencyWhileEmpty = 0.5f;
  need.startingMoveSpeed = 2;
  need.startingRideSpeed = 6;
  need.startingWorkEfficiency = 1.5f;
  need.currentAmount = amount;
  return need;
}

TEST(WaterNeedTest, AFullNeedRunsDryAfterItsTimeOnceAndStaysEmpty) {
  WaterNeed need = Need(1);
  // A full need loses 0.25 / 60 a frame and lasts about 240 frames. The limit of 1000 keeps the
  // loop from running forever if it never empties.
  int frames = 0;
  while (frames < 1000 && need.Drain(0.25f) == WaterNeed::Change::draining) ++frames;
  EXPECT_NEAR(frames * 0.25, 60, 0.5);
  EXPECT_TRUE(need.empty);
  EXPECT_EQ(need.currentAmount, 0);
  EXPECT_EQ(need.Drain(0.25f), WaterNeed::Change::stillEmpty);
  // An empty need halves all three starting values: 2, 6 and 1.5 become 1, 3 and 0.75.
  EXPECT_EQ(need.EmptyPace(), (WorkerPace{1, 3, 0.75f}));
  EXPECT_EQ(need.StartingPace(), (WorkerPace{2, 6, 1.5f}));
}

TEST(WaterNeedTest, ARefillOfAnEmptyNeedLiftsTheSlowdownAtTheNextFrame) {
  WaterNeed need = Need(0);
  // Even a need that starts at zero has to pass through a Drain before it counts as empty.
  ASSERT_EQ(need.Drain(0.1f), WaterNeed::Change::emptied);
  need.Fill(0.05f, false, false);
  EXPECT_FLOAT_EQ(need.currentAmount, 0.05f);
  EXPECT_FLOAT_EQ(WaterNeed::Gauge(need.currentAmount), 0.275f);
  EXPECT_TRUE(need.empty) << "the slowdown stays until the next frame";
  // The change is reported once; the following call is back to draining.
  EXPECT_EQ(need.Drain(0.1f), WaterNeed::Change::refilled);
  EXPECT_FALSE(need.empty);
  EXPECT_EQ(need.Drain(0.1f), WaterNeed::Change::draining);
}

TEST(WaterNeedTest, OnlyFillsBelowNineTenthsStartASplash) {
  struct Case {
    const char* name;
    float before, amount;
    bool fromStation, splashPlaying;
    float after;
    bool startSplash, startCue, keepsSplash;
  };
  // The amount after the fill decides: 0.85 + 0.1 is past nine tenths and gives no splash. The cue
  // needs a new splash and a station as its source, and results are held between 0 and 1.
  const std::vector<Case> cases = {
      {"a station fill from low", 0.2f, 0.1f, true, false, 0.3f, true, true, true},
      {"a carrier fill from low", 0.2f, 0.1f, false, false, 0.3f, true, false, true},
      {"already splashing", 0.3f, 0.1f, true, true, 0.4f, false, false, true},
      {"a step past nine tenths", 0.85f, 0.1f, true, false, 0.95f, false, false, false},
      {"capped at full", 0.5f, 2, true, false, 1, false, false, false},
      {"never below empty", 0.2f, -1, false, false, 0, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaterNeed need = Need(c.before);
    const WaterNeed::Refill refill = need.Fill(c.amount, c.fromStation, c.splashPlaying);
    EXPECT_FLOAT_EQ(need.currentAmount, c.after);
    EXPECT_EQ(refill.startSplash, c.startSplash);
    EXPECT_EQ(refill.playStartCue, c.startCue);
    EXPECT_EQ(need.timeFromRefill, c.keepsSplash ? WaterNeed::kSplashTime : 0);
  }
}

TEST(WaterNeedTest, ASplashEndsHalfASecondAfterTheLastFillWithTheStationsSound) {
  for (const bool fromStation : {true, false}) {
    WaterNeed need = Need(0.2f);
    need.Fill(0.1f, fromStation, false);
    EXPECT_FALSE(need.SplashTick(0.3f).stop);
    // The opposite source is passed on purpose. The timer goes back from 0.2 to 0.5 seconds, so
    // the next 0.3 leaves 0.2 and the one after that ends the splash.
    need.Fill(0.1f, !fromStation, true);  // a fill during the splash keeps its source
    EXPECT_FALSE(need.SplashTick(0.3f).stop) << "the second fill restarted the half second";
    const WaterNeed::SplashFrame end = need.SplashTick(0.3f);
    EXPECT_TRUE(end.stop);
    EXPECT_EQ(end.playEndCue, fromStation);
    EXPECT_FALSE(need.soundStarted);
  }
}

}  // namespace
}  // namespace game
