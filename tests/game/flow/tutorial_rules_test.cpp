#include "game/flow/tutorials/tutorial_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace game {
namespace {

TEST(TutorialRulesTest, CounterLinesAndGoalStages) {
  EXPECT_EQ(CounterLine("Worker needed", 3, 5), "Worker needed 3 / 5");
  EXPECT_EQ(Fraction(0, 500), "0 / 500");
  struct Case {
    int count, goal;
    GoalStage stage;
  };
  for (const Case& c : std::vector<Case>{{0, 4, GoalStage::Counting},
                                         {3, 4, GoalStage::Counting},
                                         {4, 4, GoalStage::Reached},
                                         {5, 4, GoalStage::Beyond},
                                         {9, 4, GoalStage::Beyond}})
    EXPECT_EQ(StageOf(c.count, c.goal), c.stage) << c.count << " of " << c.goal;
}

// Three rails arriving in one frame are counted over three frames; the goal is met once.
TEST(TutorialRulesTest, DeliveredCounterRisesOneAFrameAndMeetsTheGoalOnce) {
  DeliveredCounter counter{3, 0};
  const std::vector<int> inSite{0, 3, 3, 3, 3, 0, 4};
  std::vector<int> recorded;
  int goalFrames = 0;
  for (int have : inSite) {
    const auto frame = counter.Step(have);
    recorded.push_back(counter.recorded);
    goalFrames += frame.reachedGoal ? 1 : 0;
  }
  EXPECT_EQ(recorded, (std::vector<int>{0, 1, 2, 3, 3, 3, 4}));
  EXPECT_EQ(goalFrames, 1);
}

TEST(TutorialRulesTest, MoneyGoalNeedsTheCoinsAndTheFinishedStation) {
  struct Case {
    int gathered;
    bool completed, met;
  };
  for (const Case& c : std::vector<Case>{{499, true, false}, {500, false, false}, {500, true, true}, {800, true, true}})
    EXPECT_EQ(MoneyGoalMet(c.gathered, 500, c.completed), c.met) << c.gathered << " " << c.completed;
}

TEST(TutorialRulesTest, ThirdAndFourthRailroadStartsHaveTheirOwnSteps) {
  std::vector<std::optional<int>> steps;
  for (int previous = 0; previous < 6; ++previous) steps.push_back(RailroadStartStep(previous));
  EXPECT_EQ(steps, (std::vector<std::optional<int>>{std::nullopt, std::nullopt, 4, 5, std::nullopt, std::nullopt}));
}

using Gesture = MenuWalkthrough::Gesture;

struct Screen {
  bool menuOpen, coverOn;
  Gesture expected;
};

void Walk(MenuWalkthrough walk, const std::vector<Screen>& screens) {
  for (std::size_t i = 0; i < screens.size(); ++i)
    EXPECT_EQ(walk.Check(screens[i].menuOpen, screens[i].coverOn), screens[i].expected) << "check " << i;
}

// Tap the station, then its rail button, then the far station; a menu closed without a rail
// starts the walk again.
TEST(TutorialRulesTest, RailroadWalkthroughLeadsThroughMenuButtonAndFarStation) {
  Walk(MenuWalkthrough{}, {{false, false, Gesture::TapStation},
                           {false, false, Gesture::None},  // the finger keeps tapping the station
                           {true, false, Gesture::TapButton},
                           {true, false, Gesture::None},
                           {true, true, Gesture::TapFar},
                           {true, true, Gesture::None},
                           {false, false, Gesture::StartAgain},
                           {false, false, Gesture::TapStation}});
  // While the cover is on (another station is choosing a far end) the walk waits.
  Walk(MenuWalkthrough{}, {{false, true, Gesture::None}, {false, false, Gesture::TapStation}});
}

// A station project has no far end: the cover plays no part.
TEST(TutorialRulesTest, WalkthroughWithoutFarEndIgnoresTheCover) {
  MenuWalkthrough walk;
  walk.watchCover = false;
  Walk(walk, {{false, true, Gesture::TapStation},
              {true, true, Gesture::TapButton},
              {true, true, Gesture::None},
              {false, true, Gesture::StartAgain}});
}

// The staffing hint sends spare workers to the first post short of them, and fetches back a
// worker left where nobody needs one once the usual source is empty.
TEST(TutorialRulesTest, StaffingHintFetchesSpareWorkersForTheFirstPostShortOfThem) {
  using Posts = std::vector<StaffingPost>;
  struct Case {
    const char* what;
    Posts posts;
    std::optional<StaffingDrag> drag;
  };
  const std::vector<Case> cases{
      {"home to the field", {{4, 0}, {1, 5}, {0, 0}}, StaffingDrag{0, 1}},
      {"a stray is fetched back once home is empty", {{0, 0}, {4, 5}, {1, 0}}, StaffingDrag{2, 1}},
      {"the biggest spare goes first", {{1, 0}, {0, 5}, {3, 0}}, StaffingDrag{2, 1}},
      {"a post keeps what it needs", {{1, 1}, {0, 1}, {0, 0}}, std::nullopt},
      {"only the surplus of a needy post is spare", {{2, 1}, {0, 1}}, StaffingDrag{0, 1}},
      {"the first post short of workers", {{3, 0}, {1, 1}, {0, 1}, {0, 1}}, StaffingDrag{0, 2}},
      {"everyone is where they should be", {{0, 0}, {5, 5}}, std::nullopt},
      {"nobody to spare", {{0, 0}, {0, 1}}, std::nullopt},
      {"no posts", {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StaffingHint(c.posts), c.drag) << c.what;
}

}  // namespace
}  // namespace game
