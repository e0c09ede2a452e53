/*
 * Checks the train rules as plain calculations on values, with no scene or ticks: which station to
 * head for, when coins may be taken, what the next train costs and how the picture turns.
 * Reachability is passed in as a callback, so the station choice can be tested without any rail.
 */
#include "game/projects/train_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

struct ChoiceCase {
  std::string name;
  float bestMoney;
  std::vector<TrainCandidate> candidates;
  std::set<std::size_t> reachable;
  std::optional<std::size_t> expected;
};

TEST(PickRichestStation, FollowsTheChoiceRules) {
  // The first number is the money a candidate has to match or beat. A candidate's two flags mark
  // the train's own station and one another train heads for; either rules it out. With 4 as the
  // floor, a station holding 4 is taken but 3 is not.
  const std::vector<ChoiceCase> cases = {
      {"the richest reachable wins", 0, {{2}, {5}, {3}}, {0, 1, 2}, 1},
      {"equal money goes to the later station", 0, {{5}, {5}}, {0, 1}, 1},
      {"a station another train heads for is skipped", 0, {{5, false, true}, {3}}, {0, 1}, 1},
      {"the train's own station is skipped", 0, {{9, true}, {3}}, {0, 1}, 1},
      {"an unreachable richer station is skipped", 0, {{9}, {3}}, {1}, 1},
      {"poorer than where the train stands keeps it there", 4, {{3}, {2}}, {0, 1}, std::nullopt},
      {"as rich as where it stands moves on", 4, {{4}}, {0}, 0},
      {"no candidates", 0, {}, {}, std::nullopt},
  };
  for (const ChoiceCase& c : cases) {
    const auto got = PickRichestStation(c.bestMoney, c.candidates, [&](std::size_t i) { return c.reachable.count(i) > 0; });
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(PickRichestStation, AsksForRoutesOnlyForStationsThatQualify) {
  // With a floor of 2, index 0 is the train's own station, index 1 is too poor and index 2 is
  // taken, so the route question is asked for index 3 alone.
  const std::vector<TrainCandidate> candidates = {{9, true}, {1}, {5, false, true}, {6}};
  std::vector<std::size_t> asked;
  PickRichestStation(2, candidates, [&](std::size_t i) {
    asked.push_back(i);
    return true;
  });
  EXPECT_EQ(asked, (std::vector<std::size_t>{3}));
}

TEST(CoinCollection, NeedsStrictlyMoreThanOneStep) {
  struct Case {
    float held;
    std::int32_t amount;
    bool takes;
  };
  // Holding exactly one step is not enough: 3 coins with steps of 3 stay, while 4 coins allow a
  // step.
  for (const Case c : {Case{1, 1, false}, Case{1.01f, 1, true}, Case{0, 1, false}, Case{3, 3, false}, Case{4, 3, true}})
    EXPECT_EQ((CoinCollection{c.amount}.TakesFrom(c.held)), c.takes) << c.held << " coins, steps of " << c.amount;
  EXPECT_FALSE(CoinCollection::CollectsWhereItStands(1));
  EXPECT_TRUE(CoinCollection::CollectsWhereItStands(1.5f));
}

TEST(PriceSteps, RisesThenSellsOut) {
  PriceSteps steps{{100, 200, 400}};
  std::vector<std::int32_t> paid, shown;
  while (auto price = steps.NextPrice()) {
    paid.push_back(*price);
    // Raising the count moves on to the next price, and it is also what ends the loop after three
    // purchases.
    steps.bought += 1;
    shown.push_back(*steps.LabelPrice());
  }
  EXPECT_EQ(paid, (std::vector<std::int32_t>{100, 200, 400}));
  // The label keeps the last price once everything is sold, so 400 appears twice, while NextPrice
  // returns nothing. An empty price list has no label price at all.
  EXPECT_EQ(shown, (std::vector<std::int32_t>{200, 400, 400}));
  EXPECT_TRUE(steps.SoldOut());
  EXPECT_EQ(PriceSteps{}.LabelPrice(), std::nullopt);
}

TEST(TrainFacing, TurnsAlongTheWayButNeverUpsideDown) {
  struct Case {
    std::string heading;
    float toX, toY;
    float rotation, scaleX;
  };
  // A scale of -1 mirrors the picture for trips to the right. Trips to the left stay unmirrored
  // and turn by the angle relative to left: up and left is 135 degrees, less 180 gives -45.
  const std::vector<Case> cases = {
      {"right", 1, 0, 0, -1},     {"left", -1, 0, 0, 1},        {"up and right", 1, 1, 45, -1},
      {"up and left", -1, 1, -45, 1}, {"down and left", -1, -1, 45, 1}, {"down and right", 1, -1, -45, -1},
      {"straight up", 0, 1, -90, 1}, {"straight down", 0, -1, -90, 1},
  };
  for (const Case& c : cases) {
    const TrainFacing facing = TrainFacing::Towards(0, 0, c.toX, c.toY);
    EXPECT_NEAR(facing.rotationZ, c.rotation, 1e-4) << c.heading;
    EXPECT_EQ(facing.scaleX, c.scaleX) << c.heading;
  }
}

}  // namespace
}  // namespace game
