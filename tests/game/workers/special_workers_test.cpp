/*
 * Checks what sets the special workers apart. The first two tests call the bonus rules directly
 * with plain numbers; the others place specials in a small level with two stations and let it run.
 * Both bonus rules remember what they have added to a worker's efficiency, so that they can take
 * off exactly that much later, even after something else has overwritten the value.
 */
#include <gtest/gtest.h>

#include "engine/nav/path_agent.h"
#include "game/projects/project.h"
#include "game/workers/special_workers.h"
#include "tests/game/workers/worker_level.h"

namespace game {
namespace {

using testing::WorkerLevel;
using State = Worker::WorkerState;
constexpr auto wood = ResourceTypes::wood;

TEST(SpecialWorkerRulesTest, SiteBonusIsAddedOnceAndTakenOffOnce) {
  struct Case {
    const char* name;
    std::vector<bool> moves;  // bonus site or not, in order
    float expected;
  };
  const std::vector<Case> cases = {
      {"wood site to sand site", {false, true}, 2},
      {"sand site and back to wood", {false, true, false}, 1},
      {"sand site to another sand site", {true, true}, 2},
      {"two sand sites, then wood", {true, true, false}, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SiteBonus bonus;
    float efficiency = 1;
    // The same bonus object goes through all moves of a case and remembers whether its 1 is
    // included. From sand to sand the value stays 2 instead of growing to 3, and leaving takes off
    // 1 once.
    for (const bool bonusSite : test.moves) efficiency = bonus.Moved(bonusSite, efficiency, 1);
    EXPECT_FLOAT_EQ(efficiency, test.expected);
  }
}

TEST(SpecialWorkerRulesTest, EntertainerBoostFollowsCoworkersAndForgetsWhatAWaterResetTookAway) {
  EntertainerBoost boost;
  // Two coworkers add 0.33 each. With one left, the old 0.66 comes off before 0.33 goes on, giving
  // 1.33.
  float efficiency = boost.Apply(1, 2, 0.33f);
  EXPECT_FLOAT_EQ(efficiency, 1.66f);
  efficiency = boost.Apply(efficiency, 1, 0.33f);
  EXPECT_FLOAT_EQ(efficiency, 1.33f);
  // The water need empties and writes 0.5, then a refill writes 1 back: the boost is gone.
  efficiency = boost.Apply(0.5f, 0, 0.33f);
  // Had the old boost been subtracted from the value written from outside, this would be 0.17.
  EXPECT_FLOAT_EQ(efficiency, 0.5f);
  // This lifts 0.5 to 1.16. The next call passes in 1 instead, so the 0.66 is already gone and
  // must not be taken off again.
  efficiency = boost.Apply(efficiency, 2, 0.33f);
  efficiency = boost.Apply(1.f, 0, 0.33f);  // a refill resets to the starting pace
  EXPECT_FLOAT_EQ(efficiency, 1.f);
  EXPECT_GE(boost.Apply(efficiency, 0, 0.33f), 1.f);
}

class SpecialWorkerTest : public WorkerLevel {
 protected:
  SpecialWorkerTest() {
    s = AddStation("S", {0, 0});
    t = AddStation("T", {6, 0});
  }
  Station *s, *t;
};

TEST_F(SpecialWorkerTest, EntertainerCountsOnlyWorkingCoworkers) {
  auto* entertainer = AddWorkingWorker<WorkerSEntertainer>(s, {0, -0.5f, 0});
  AddWorkingWorker(s, {0.5f, -0.5f, 0});
  AddWorkingWorker(s, {-0.5f, -0.5f, 0});
  // Still on the way, so this one does not count: two working coworkers give 1 + 2 * 0.33 = 1.66.
  AddWorkingWorker(s, {0, -1, 0})->currentState = State::walkingToWork;
  Tick();
  EXPECT_FLOAT_EQ(entertainer->workEfficiency, 1.66f);
}

TEST_F(SpecialWorkerTest, ManagerAddsACoinASecondOnTopOfTheStationsOwn) {
  // Thirty a minute is 0.5 a second, and the limit of 100 is far enough away not to cut the sums
  // short.
  Ledger(s).moneyPerMinute = 30;
  Ledger(s).maxGoldStored = 100;
  auto* project = AddProject(s, {}, 1);
  {
    engine::CreationBatch batch;
    auto* built = project->gameObject()->AddComponent<StationProject>();
    built->myStation = s;
    // The station's own income is part of the expected sum, so its project has to count as built
    // from the start.
    built->startsBuilt = true;
    s->stationProject = built;
  }
  AddWorkingWorker<WorkerSManager>(s, {0, -0.5f, 0});
  Tick();
  EXPECT_FLOAT_EQ(Ledger(s).currentlyGatheredMoney, 1);  // the first addition comes at once
  Tick(90);  // 1.5 s on: one more from the manager, one second of the station's own 0.5
  EXPECT_FLOAT_EQ(Ledger(s).currentlyGatheredMoney, 2.5f);
}

TEST_F(SpecialWorkerTest, StrongmanCarriesTwoWhenTwoAreSpareAndOneOtherwise) {
  // Both rounds share one level, and the order matters. The round with two units uses up its wood
  // and finishes its delivery, so the single unit of the next round is not wanted by the earlier
  // home.
  for (const int spare : {2, 1}) {
    SCOPED_TRACE(spare);
    Station* home = AddStation("Home" + std::to_string(spare), {0, 12.f * spare});
    Station* source = AddStation("Source" + std::to_string(spare), {5, 12.f * spare});
    home->StartProject(AddProject(home, {{wood, 2}}, 1));
    Ledger(source).resourcesInSite[wood] = spare;
    auto* strongman = AddWorkingWorker<WorkerSStrongman>(home, {0, 12.f * spare - 0.5f, 0});
    engine::GameObject* second = nullptr;
    {
      engine::CreationBatch batch;
      second = engine::CreateGameObject("Second", &strongman->transform());
      auto* token = second->AddComponent<Resource>();
      token->spriteRenderer = second->AddComponent<engine::SpriteRenderer>();
      strongman->secondCarryResource = token;
      second->SetActive(false);
    }

    ASSERT_TRUE(RunUntil([&] { return strongman->carryResource->gameObject()->activeSelf(); }));
    // Both tokens must appear at the same pickup, not one after the other.
    EXPECT_EQ(second->activeSelf(), spare == 2);
    ASSERT_TRUE(RunUntil([&] { return !strongman->carryResource->gameObject()->activeSelf(); }));
    // Two units pay the project of two at once; one stays in site.
    EXPECT_EQ(home->FirstProject()->resourcesPaid, spare == 2);
    EXPECT_EQ(Ledger(home).resourcesInSite[wood], spare == 2 ? 0 : 1);
    EXPECT_EQ(Ledger(source).reservedResources[wood], 0);
    // A project of two wood is still waiting for one unit when a single one was spare, and for
    // none otherwise.
    EXPECT_EQ(Ledger(home).resourcesToBring[wood], 2 - spare);
  }
}

TEST_F(SpecialWorkerTest, RunnerRunsOutEmptyAndWalksBackLoaded) {
  s->StartProject(AddProject(s, {{wood, 1}}, 1));
  Ledger(t).resourcesInSite[wood] = 1;
  auto* runner = AddWorkingWorker<WorkerSRunner>(s, {0, -0.5f, 0});
  runner->moveSpeed = 2;
  runner->extraMoveSpeed = 1.5f;
  // A few frames let the runner take the job and pass the speed on to the path agent: 2 * 1.5 = 3
  // while the hands are empty.
  Tick(3);
  EXPECT_FLOAT_EQ(runner->pathfinder->maxSpeed, 3);
  ASSERT_TRUE(RunUntil([&] { return runner->carryResource->gameObject()->activeSelf(); }));
  // The speed is allowed a moment to drop back to 2 after the pickup.
  Tick(2);
  EXPECT_FLOAT_EQ(runner->pathfinder->maxSpeed, 2);
}

}  // namespace
}  // namespace game
