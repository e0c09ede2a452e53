/*
 * Checks the rules behind the level map: how saved values become a level's look, which progress
 * entries move, the short texts shown, and the shake curve. Each is called directly with plain
 * values, so no level or runtime is set up.
 */
#include <gtest/gtest.h>

#include "game/progression/map_rules.h"

namespace game {
namespace {

TEST(LevelLookTest, OpenFlagStarsAndMarks) {
  struct Case {
    const char* name;
    bool always;
    std::int32_t savedUnlocked, savedStars;
    bool open;
    std::size_t marks;
    std::int32_t toTotal;
  };
  // A saved star count of -1 means no win, and a win with n stars shows n + 1 marks, capped at the
  // four asked for. The star total has no such cap, so 7 stars show 4 marks but still add 7.
  const Case cases[] = {
      {"fresh install", false, 0, -1, false, 0, 0},
      {"always open", true, 0, -1, true, 0, 0},
      {"opened by a win", false, 1, -1, true, 0, 0},
      {"only 1 opens", false, 2, -1, false, 0, 0},
      {"won with no star", false, 1, 0, true, 1, 0},
      {"won, open flag lost", false, 0, 2, true, 3, 2},
      {"won with three", false, 1, 3, true, 4, 3},
      {"more stars than marks", false, 1, 7, true, 4, 7},
  };
  for (const Case& c : cases) {
    const LevelLook look = LevelLook::From(c.always, c.savedUnlocked, c.savedStars);
    EXPECT_EQ(look.unlocked, c.open) << c.name;
    EXPECT_EQ(look.MarksShown(4), c.marks) << c.name;
    EXPECT_EQ(look.StarsToTotal(), c.toTotal) << c.name;
  }
}

TEST(ProgressMovesTest, EachEntryFromTheThirdTakesItsPredecessorsLastFirst) {
  using Moves = std::vector<std::pair<std::string, std::string>>;
  // The order matters: D takes from C before C is overwritten by B.
  EXPECT_EQ(ProgressMoves({"A", "B", "C", "D"}), (Moves{{"C", "D"}, {"B", "C"}}));
  EXPECT_EQ(ProgressMoves({"A", "B", "C"}), (Moves{{"B", "C"}}));
  EXPECT_TRUE(ProgressMoves({"A", "B"}).empty());
  EXPECT_TRUE(ProgressMoves({}).empty());
}

TEST(MapRulesTest, ShortfallAndTexts) {
  EXPECT_EQ(Shortfall(10, 7), 3);
  EXPECT_EQ(Shortfall(10, 12), 0);
  EXPECT_EQ(MissingText(3), "Need 3 more");
  EXPECT_EQ(LevelNumberText("Level3"), "3");
  EXPECT_EQ(LevelNumberText("LevelS-1"), "S-1");
  EXPECT_EQ(LevelNumberText("Level"), "Level");
  EXPECT_EQ(LevelNumberText("Bonus"), "Bonus");
}

TEST(ShakeTest, SwingsBothWaysWithinItsAmplitudeAndEndsAtRest) {
  const Shake shake{0.5f, 0.2f, 8};
  float lowest = 0, highest = 0;
  for (float t = 0; t < 0.5f; t += 1.f / 120) {
    lowest = std::min(lowest, shake.Offset(t));
    highest = std::max(highest, shake.Offset(t));
  }
  // Both extremes start at 0, so a shake that stayed still or swung to one side only would fail
  // here.
  EXPECT_LT(lowest, -0.05f);
  EXPECT_GT(highest, 0.05f);
  EXPECT_LE(highest, 0.2f);
  EXPECT_GE(lowest, -0.2f);
  EXPECT_EQ(shake.Offset(0.5f), 0);
  EXPECT_TRUE(shake.Done(0.5f));
}

}  // namespace
}  // namespace game
