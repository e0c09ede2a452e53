/*
 * Plays whole building jobs from start to finish: workers fetch units from source stations, bring
 * them to the site, the station pays the cost and the workers build. While the level runs, a
 * predicate called by RunUntil adds up what lies in the sites, what is in workers' hands and what
 * has been paid, and compares it with the total at the start. The flags it sets are judged after
 * the run, together with the ledgers' reserved, needed and to-bring counts, which must all return
 * to zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/workers/special_workers.h"
#include "tests/game/workers/worker_level.h"
#include "tests/game/workers/worker_templates.h"

namespace game {
namespace {

using State = Worker::WorkerState;

std::int32_t InSite(StationResourceManager& ledger) { return ledger.AllResourcesCountInSite(); }

// An empty map passes, and so does one that keeps entries with a count of zero, as finished jobs
// may leave them behind.
bool AllZero(const ResourceCountMap& map) {
  for (const auto& entry : map)
    if (entry.count != 0) return false;
  return true;
}

// Two workers spawned at S fetch the cost of S's own station project from two stations, one of
// them joined to S by built track, then build it.
class LevelFlowTest : public testing::WorkerLevel {
 protected:
  // The project costs four units in all, three wood and one metal. The tests rely on that number
  // when they count what has been paid.
  LevelFlowTest() {
    roster->workerTemplate = "workers/basic";
    s = AddStation("S", {0, 0}, {{0, -0.6f}, {0.6f, -0.6f}});
    t = AddStation("T", {8, 0});
    u = AddStation("U", {-5, 4});
    AddTrack(s, t, 8, true, {{0, 0}, {4, 1}, {8, 0}});
    engine::CreationBatch batch;
    project = engine::CreateGameObject("Build", &s->transform())->AddComponent<StationProject>();
    project->resourcesForProject = {{ResourceTypes::wood, 3}, {ResourceTypes::metal, 1}};
    project->projectWorkTime = 2;
    project->myStation = s;
    s->stationProject = project;
    // The workers do not exist yet at this point; the tests tick once before they look for them.
    s->stationWorkerManager->startingWorkers = 2;
  }
  testing::WorkerTemplates templates;
  Station *s, *t, *u;
  StationProject* project = nullptr;
};

TEST_F(LevelFlowTest, TwoWorkersDeliverTheCostTheStationPaysAndTheyBuildIt) {
  // Seven units in stock against a cost of four, so three must be left at the sources. One source
  // alone could not supply the job: T is short of wood and U has no metal.
  Ledger(t).resourcesInSite[ResourceTypes::wood] = 2;
  Ledger(t).resourcesInSite[ResourceTypes::metal] = 1;
  Ledger(u).resourcesInSite[ResourceTypes::wood] = 4;
  Tick();
  const auto& workers = s->stationWorkerManager->assignedWorkers;
  ASSERT_EQ(workers.size(), 2u);
  s->StartProject(project);
  // Taken before a worker has picked anything up, so the three ledgers hold everything there is.
  const std::int32_t before = InSite(Ledger(s)) + InSite(Ledger(t)) + InSite(Ledger(u));

  // Every unit that leaves a source is in a worker's hands until it is delivered, once.
  std::int32_t carriedPeak = 0;
  // The flags gather results over the whole run: one bad frame turns conserved false for good, and
  // one good frame is enough for the tool.
  bool conserved = true, toolShownWhileBuilding = false;
  ASSERT_TRUE(RunUntil([&] {
    std::int32_t inHands = 0;
    // A visible token stands for one unit in hand.
    for (const auto& worker : workers) inHands += worker->carryResource->gameObject()->activeSelf() ? 1 : 0;
    carriedPeak = std::max(carriedPeak, inHands);
    // Payment takes the four units out of the site's ledger at once, so they are added back here
    // to keep the sum level.
    const std::int32_t paid = project->resourcesPaid ? 4 : 0;
    conserved &= InSite(Ledger(s)) + InSite(Ledger(t)) + InSite(Ledger(u)) + inHands + paid == before;
    // Building happens between payment and completion, so the tool is looked for in that span.
    if (project->resourcesPaid && !project->projectCompleted)
      for (const auto& worker : workers) toolShownWhileBuilding |= worker->workAnimation->activeSelf();
    return project->projectCompleted;
  }, 60 * 60));

  EXPECT_TRUE(conserved);
  // Both workers carried at the same moment, one unit each.
  EXPECT_EQ(carriedPeak, 2);
  EXPECT_TRUE(toolShownWhileBuilding);
  EXPECT_EQ(roster->resourcesCarried, 4);
  EXPECT_EQ(InSite(Ledger(s)), 0);
  EXPECT_EQ(InSite(Ledger(t)) + InSite(Ledger(u)), 3);
  EXPECT_TRUE(s->currentProjects.empty());
  for (Station* station : {s, t, u}) {
    // Reservations are checked at the sources as well as the site, since a pickup has to clear the
    // count at the station it came from.
    EXPECT_TRUE(AllZero(Ledger(station).reservedResources)) << station->gameObject()->name();
    EXPECT_TRUE(AllZero(Ledger(station).neededResources)) << station->gameObject()->name();
  }
  EXPECT_TRUE(AllZero(Ledger(s).resourcesToBring));
  for (const auto& worker : workers) {
    EXPECT_FALSE(worker->removedReservedResource || worker->removedToBringResource);
    EXPECT_FALSE(worker->carryResource->gameObject()->activeSelf());
  }
  // One more frame lets the workers respond to the finished project before their tools are
  // checked.
  Tick();
  for (const auto& worker : workers) {
    EXPECT_EQ(worker->currentState, State::working);
    EXPECT_FALSE(worker->workAnimation->activeSelf());  // nothing left to build
  }
}

// Specials that change how units travel (the strongman's second unit, the runner's pace, the
// entertainer's and manager's boosts) work beside ordinary workers on two queued projects: every
// unit is in a site, in a hand or paid at every frame, and nothing stays reserved or to bring.
TEST_F(LevelFlowTest, SpecialsAmongOrdinaryWorkersKeepEveryUnitAndLeaveNoCountBehind) {
  // The stock is 8 wood and 3 metal against a joint cost of 7 and 3, so one wood is left at the
  // end and no metal can go astray unnoticed.
  Ledger(t).resourcesInSite[ResourceTypes::wood] = 2;
  Ledger(t).resourcesInSite[ResourceTypes::metal] = 1;
  Ledger(u).resourcesInSite[ResourceTypes::wood] = 6;
  Ledger(u).resourcesInSite[ResourceTypes::metal] = 2;
  Tick();
  auto* strongman = AddWorkingWorker<WorkerSStrongman>(s, {0.3f, -0.6f, 0});
  {
    engine::CreationBatch batch;
    engine::GameObject* second = engine::CreateGameObject("Second", &strongman->transform());
    // The strongman needs a token of his own for the second unit. It starts hidden, because a
    // visible token counts as a unit in hand.
    auto* token = second->AddComponent<Resource>();
    token->spriteRenderer = second->AddComponent<engine::SpriteRenderer>();
    strongman->secondCarryResource = token;
    second->SetActive(false);
  }
  auto* runner = AddWorkingWorker<WorkerSRunner>(s, {-0.3f, -0.6f, 0});
  runner->extraMoveSpeed = 1.5f;
  AddWorkingWorker<WorkerSEntertainer>(s, {0.6f, -0.3f, 0});
  AddWorkingWorker<WorkerSManager>(s, {-0.6f, -0.3f, 0});
  Project* second = AddProject(s, {{ResourceTypes::wood, 4}, {ResourceTypes::metal, 2}}, 2);
  s->StartProject(project);
  s->StartProject(second);
  const auto& workers = s->stationWorkerManager->assignedWorkers;
  // Two workers from the roster and the four specials.
  ASSERT_EQ(workers.size(), 6u);
  const std::int32_t before = InSite(Ledger(s)) + InSite(Ledger(t)) + InSite(Ledger(u));

  // A missing token counts as an empty hand.
  const auto shown = [](const engine::Ref<Resource>& token) { return token && token->gameObject()->activeSelf(); };
  bool conserved = true, strongmanCarriedTwo = false;
  ASSERT_TRUE(RunUntil([&] {
    std::int32_t inHands = 0;
    for (const auto& worker : workers) inHands += shown(worker->carryResource) ? 1 : 0;
    const bool two = shown(strongman->carryResource) && shown(strongman->secondCarryResource);
    strongmanCarriedTwo |= two;
    // The loop above looks at first tokens, so the strongman's second unit has to be added
    // separately or the sum would fall short by one.
    inHands += shown(strongman->secondCarryResource) ? 1 : 0;
    // The projects are paid separately, four and six units, so each amount joins the sum when its
    // own flag is set.
    const std::int32_t paid = (project->resourcesPaid ? 4 : 0) + (second->resourcesPaid ? 6 : 0);
    conserved &= InSite(Ledger(s)) + InSite(Ledger(t)) + InSite(Ledger(u)) + inHands + paid == before;
    return project->projectCompleted && second->projectCompleted;
  }, 60 * 120));

  EXPECT_TRUE(conserved);
  EXPECT_TRUE(strongmanCarriedTwo);
  EXPECT_EQ(roster->resourcesCarried, 10);
  EXPECT_EQ(InSite(Ledger(t)) + InSite(Ledger(u)), 1);
  EXPECT_TRUE(s->currentProjects.empty());
  for (Station* station : {s, t, u}) {
    SCOPED_TRACE(station->gameObject()->name());
    EXPECT_TRUE(AllZero(Ledger(station).reservedResources));
    EXPECT_TRUE(AllZero(Ledger(station).neededResources));
    EXPECT_TRUE(AllZero(Ledger(station).resourcesToBring));
  }
  for (const auto& worker : workers) {
    EXPECT_FALSE(worker->removedReservedResource || worker->removedToBringResource);
    EXPECT_FALSE(shown(worker->carryResource));
  }
  // The second unit has its own pair of flags, which must be cleared like the first.
  EXPECT_FALSE(strongman->removedReservedResourceSecond || strongman->removedToBringResourceSecond);
  EXPECT_FALSE(shown(strongman->secondCarryResource));
}

}  // namespace
}  // namespace game
