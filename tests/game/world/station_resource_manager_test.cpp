/*
 * Tests a station's ledger: the counts of units in site, needed, to bring and reserved, the tokens
 * and signs drawn from them, and the money store. Starting a project raises the need and the count
 * to bring, less what spare units cover, and the first project in the queue is paid as soon as its
 * cost is in site. A worker reserves a unit at another station when it sets out and takes it on
 * arrival. The later tests therefore let simulated time pass and check that the counts on both
 * stations still agree. Each catalogued resource has an entry in the maps, even at zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/projects/project.h"
#include "game/workers/worker.h"
#include "game/world/station.h"
#include "game/world/station_canvas.h"
#include "game/world/station_resource_manager.h"
#include "tests/support/level_builder.h"

namespace game {
namespace {

using testing_support::LevelBuilder;
using testing_support::RunFrames;
using testing_support::RunSeconds;
using testing_support::StationOptions;
using testing_support::StationParts;

constexpr auto wood = ResourceTypes::wood;
constexpr auto metal = ResourceTypes::metal;
constexpr auto sand = ResourceTypes::sand;

class LedgerTest : public ::testing::Test {
 protected:
  LedgerTest() { level.Catalogue({wood, metal, sand}); }

  // Attaches a project to the station's object without queueing it; the ledger does not count its
  // cost until StartProject is called. One station can carry several.
  Project* AddProject(const StationParts<>& at, std::vector<ProjectResources> cost, float workTime = 5) {
    auto* project = at.object()->AddComponent<Project>();
    project->myStation = at.station;
    project->resourcesForProject = std::move(cost);
    project->projectWorkTime = workTime;
    return project;
  }

  // Lists the visible tokens in display order as sprite and alpha. Alpha 1 marks a unit in site
  // and kRequestedAlpha one still missing, so the pairs show both kind and state.
  static std::vector<std::pair<std::string, float>> Tokens(const StationParts<>& at) {
    std::vector<std::pair<std::string, float>> shown;
    for (const Resource* token : at.tokens)
      if (token->gameObject()->activeSelf()) shown.emplace_back(token->spriteRenderer->sprite, token->spriteRenderer->color.a);
    return shown;
  }

  // The three lists run in parallel, index i being one sign, so icons and numbers must be at least
  // as long as objects. Hidden signs are left out.
  static std::vector<std::pair<std::string, std::string>> Signs(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                                                const std::vector<engine::Ref<engine::SpriteRenderer>>& icons,
                                                                const std::vector<engine::Ref<engine::Text>>& numbers) {
    std::vector<std::pair<std::string, std::string>> shown;
    for (std::size_t i = 0; i < objects.size(); ++i)
      if (objects[i]->activeSelf()) shown.emplace_back(icons[i]->sprite, numbers[i]->text);
    return shown;
  }

  engine::Runtime runtime;
  LevelBuilder level;
};

TEST_F(LedgerTest, AQueuedProjectAtAnEmptyStationIsAllToBringAndShownFaded) {
  auto a = level.AddStation("A", {0, 0});
  auto* project = AddProject(a, {{wood, 2}, {metal, 1}});
  level.Build();
  a.station->StartProject(project);
  // Sand is in the catalogue but not in the cost, and still appears with 0.
  EXPECT_EQ(a.ledger->neededResources, (ResourceCountMap{{wood, 2}, {metal, 1}, {sand, 0}}));
  EXPECT_EQ(a.ledger->resourcesToBring, (ResourceCountMap{{wood, 2}, {metal, 1}, {sand, 0}}));
  EXPECT_TRUE(project->resourcesRequested);
  EXPECT_FALSE(project->resourcesPaid);
  const float faded = Resource::kRequestedAlpha;
  EXPECT_EQ(Tokens(a), (std::vector<std::pair<std::string, float>>{
                           {"resources/wood_iso", faded}, {"resources/wood_iso", faded}, {"resources/metal_iso", faded}}));
  const auto& l = *a.ledger;
  EXPECT_EQ(Signs(l.neededSignObjects, l.neededSignIcons, l.neededSignNumber),
            (std::vector<std::pair<std::string, std::string>>{{"ui/wood", "2"}, {"ui/metal", "1"}}));
  EXPECT_TRUE(Signs(l.inSiteSignObjects, l.inSiteSignIcons, l.inSiteSignNumber).empty());
  EXPECT_TRUE(a.ledger->resourceBase->activeSelf());
}

TEST_F(LedgerTest, UnitsInSiteComeFirstAndTheNeedSignShowsTheWholeNeed) {
  auto a = level.AddStation("A", {0, 0});
  auto* project = AddProject(a, {{wood, 3}, {metal, 2}});
  level.Build();
  a.ledger->resourcesInSite[metal] = 1;
  a.station->StartProject(project);
  a.ledger->AddResource(wood);
  // One wood and one metal in site come first as solid tokens, then the 3 - 1 = 2 missing wood.
  // The missing metal would be a fifth token.
  EXPECT_EQ(Tokens(a), (std::vector<std::pair<std::string, float>>{{"resources/wood_iso", 1.f},
                                                                   {"resources/metal_iso", 1.f},
                                                                   {"resources/wood_iso", Resource::kRequestedAlpha},
                                                                   {"resources/wood_iso", Resource::kRequestedAlpha}}))
      << "four tokens cap the display; the missing metal is not drawn";
  const auto& l = *a.ledger;
  EXPECT_EQ(Signs(l.inSiteSignObjects, l.inSiteSignIcons, l.inSiteSignNumber),
            (std::vector<std::pair<std::string, std::string>>{{"ui/wood", "1"}, {"ui/metal", "1"}}));
  // The sign shows the full cost of 3 and 2, not the 2 and 1 still missing.
  EXPECT_EQ(Signs(l.neededSignObjects, l.neededSignIcons, l.neededSignNumber),
            (std::vector<std::pair<std::string, std::string>>{{"ui/wood", "3"}, {"ui/metal", "2"}}));
}

TEST_F(LedgerTest, AnEmptyLedgerHidesEveryTokenSignAndTheBase) {
  auto a = level.AddStation("A", {0, 0});
  level.Build();
  RunFrames(runtime, 1);
  EXPECT_TRUE(Tokens(a).empty());
  EXPECT_FALSE(a.ledger->resourceBase->activeSelf());
  for (const auto& sign : a.ledger->neededSignObjects) EXPECT_FALSE(sign->activeSelf());
}

TEST_F(LedgerTest, ASurplusInSiteMakesTheToBringCountNegativeAndPaysAtOnce) {
  auto a = level.AddStation("A", {0, 0});
  auto* project = AddProject(a, {{wood, 2}});
  level.Build();
  a.ledger->resourcesInSite[wood] = 5;
  a.station->StartProject(project);
  // 2 needed minus 5 in site gives -3: a negative count means units to spare, not an error.
  EXPECT_EQ(a.ledger->resourcesToBring[wood], -3);
  EXPECT_TRUE(project->resourcesPaid);
  // Payment takes the cost out of the site, 5 - 2 = 3, and clears the need.
  EXPECT_EQ(a.ledger->resourcesInSite[wood], 3);
  EXPECT_EQ(a.ledger->neededResources[wood], 0);
}

TEST_F(LedgerTest, ASecondProjectQueuedWhileTheFirstIsBuiltCountsTheOthersNeed) {
  auto a = level.AddStation("A", {0, 0});
  auto* projectA = AddProject(a, {{wood, 2}});
  auto* projectB = AddProject(a, {{wood, 2}});
  level.Build();
  a.ledger->resourcesInSite[wood] = 3;
  a.station->StartProject(projectA);
  // 2 needed minus 3 in site; paying then leaves 3 - 2 = 1 unit.
  EXPECT_EQ(a.ledger->resourcesToBring[wood], -1);
  ASSERT_TRUE(projectA->resourcesPaid);
  EXPECT_EQ(a.ledger->resourcesInSite[wood], 1);

  a.station->StartProject(projectB);  // others = 2, spare = 0
  // The second cost is added to the old balance: -1 + 2 = 1. The unit left in site and the one to
  // fetch make up the 2 needed.
  EXPECT_EQ(a.ledger->resourcesToBring[wood], 1);
  EXPECT_EQ(a.ledger->neededResources[wood], 2);

  // A trip has two steps: setting out lowers the count to bring, and arrival raises the count in
  // site. Adding without the first step would leave the unit still listed as to bring.
  a.ledger->WentToBringResource(wood);
  a.ledger->AddResource(wood);
  EXPECT_EQ(a.ledger->resourcesInSite[wood], 2);
  EXPECT_FALSE(projectB->resourcesPaid) << "A is first and already paid";

  // Completing A makes B first, and its two units are in site.
  a.station->currentWorkTimeLeft = 0.01f;
  // Work time runs down with a worker at the station, so one is placed to finish the last 0.01.
  LevelBuilder::PlaceWorker(level.AddWorker("W", {0, 0}), a);
  RunFrames(runtime, 2);
  EXPECT_TRUE(projectA->projectCompleted);
  ASSERT_EQ(a.station->FirstProject(), projectB);
  EXPECT_TRUE(projectB->resourcesPaid);
  EXPECT_EQ(a.ledger->resourcesInSite[wood], 0);
  EXPECT_EQ(a.ledger->neededResources[wood], 0);
}

TEST_F(LedgerTest, OnlyUnneededUnreservedUnitsAreOffered) {
  auto a = level.AddStation("A", {0, 0});
  level.Build();
  struct Case {
    std::int32_t inSite, needed, reserved;
    bool unused;
  };
  // A unit is offered when in site minus needed minus reserved is above zero: 3 - 2 - 1 = 0 is
  // not, 4 - 2 - 1 = 1 is, and 2 - 3 - 0 = -1 is not.
  for (const Case c : {Case{3, 2, 1, false}, Case{4, 2, 1, true}, Case{0, 0, 0, false}, Case{1, 0, 0, true},
                       Case{2, 3, 0, false}}) {
    a.ledger->resourcesInSite[wood] = c.inSite;
    a.ledger->neededResources[wood] = c.needed;
    a.ledger->reservedResources[wood] = c.reserved;
    EXPECT_EQ(a.ledger->HasUnusedResource(wood), c.unused) << c.inSite << " " << c.needed << " " << c.reserved;
  }
}

TEST_F(LedgerTest, UnitsReservedByAnotherStationsWorkerAreNotSpareForANewProject) {
  auto a = level.AddStation("A", {0, 0});
  auto b = level.AddStation("B", {4, 0});
  LevelBuilder::PlaceWorker(level.AddWorker("W", {0, 1}), a);
  auto* aProject = AddProject(a, {{wood, 1}}, 1);
  // No station has metal, so B cannot pay and its wood stays in site for the counts below.
  auto* bProject = AddProject(b, {{wood, 2}, {metal, 1}}, 5);
  level.Build();
  RunFrames(runtime, 1);
  b.ledger->AddResource(wood);
  b.ledger->AddResource(wood);
  a.station->StartProject(aProject);
  RunFrames(runtime, 2);
  ASSERT_EQ(b.ledger->reservedResources[wood], 1) << "A's worker set out for one of B's two wood";

  b.station->StartProject(bProject);
  // Of 2 wood in site 1 is reserved, so 1 is spare and 2 - 1 = 1 must be brought. Counting both
  // would leave B one short once the worker has left with its unit.
  EXPECT_EQ(b.ledger->resourcesToBring[wood], 1) << "only the unreserved unit counts as spare";
  EXPECT_EQ(b.ledger->resourcesToBring[metal], 1);
  EXPECT_FALSE(bProject->resourcesPaid);

  RunSeconds(runtime, 3);  // the worker takes its unit away
  EXPECT_EQ(b.ledger->resourcesInSite[wood], 1);
  EXPECT_EQ(b.ledger->resourcesInSite[wood] + b.ledger->resourcesToBring[wood], b.ledger->neededResources[wood])
      << "what B holds and what it will fetch cover its need";
}

TEST_F(LedgerTest, TakingAUnitNeedsOneInSite) {
  auto a = level.AddStation("A", {0, 0});
  level.Build();
  // A reservation with no unit behind it, as left when the station spends a reserved unit before
  // the worker arrives.
  a.ledger->reservedResources[wood] = 1;
  EXPECT_FALSE(a.ledger->TakeResource(wood));
  EXPECT_EQ(a.ledger->reservedResources[wood], 1) << "a failed take changes nothing";
  a.ledger->AddResource(wood);
  // A successful take lowers both counts together, so the reservation goes with the unit.
  EXPECT_TRUE(a.ledger->TakeResource(wood));
  EXPECT_EQ(a.ledger->resourcesInSite[wood], 0);
  EXPECT_EQ(a.ledger->reservedResources[wood], 0);
}

TEST_F(LedgerTest, TheMoneyStoreFillsOnceASecondUpToItsCapacity) {
  StationOptions options;
  options.moneyPerMinute = 30;
  options.maxGoldStored = 100;
  auto a = level.AddStation("A", {0, 0}, options);
  level.Build();
  // The extra 0.01 puts each check just past a whole second. At 30 a minute one second adds 0.5,
  // shown as 0, and the next brings it to 1.
  RunSeconds(runtime, 1.01);
  EXPECT_EQ(a.canvas->moneyAmountText->text, "0/100");
  RunSeconds(runtime, 1);
  EXPECT_EQ(a.canvas->moneyAmountText->text, "1/100");
  EXPECT_NEAR(a.canvas->moneyFill->fillAmount(), 0.01, 1e-4);
  // 252 seconds at 0.5 would make 126, so the store has reached its limit of 100.
  RunSeconds(runtime, 250);
  EXPECT_EQ(a.canvas->moneyAmountText->text, "100/100");
  EXPECT_FLOAT_EQ(a.ledger->currentlyGatheredMoney, 100);
}

TEST_F(LedgerTest, AFractionalCapacityShowsInShortestForm) {
  StationOptions options;
  options.maxGoldStored = 37.5f;
  auto a = level.AddStation("A", {0, 0}, options);
  level.Build();
  a.ledger->currentlyGatheredMoney = 12.9f;
  // Writing the field does not refresh the label, so the display call is needed here;
  // FillGoldToMax below refreshes it itself.
  a.ledger->DisplayMoneyOnStation();
  EXPECT_EQ(a.canvas->moneyAmountText->text, "12/37.5");
  a.ledger->FillGoldToMax();
  EXPECT_EQ(a.canvas->moneyAmountText->text, "37/37.5");
}

TEST_F(LedgerTest, AStationWithoutCapacityHidesItsMoneyAndEarnsNothing) {
  StationOptions options;
  // The capacity keeps its default. At this rate a station with room would have earned 3 coins in
  // the 3 seconds.
  options.moneyPerMinute = 60;
  auto a = level.AddStation("A", {0, 0}, options);
  level.Build();
  RunSeconds(runtime, 3);
  EXPECT_FALSE(a.canvas->moneyAmountObj->activeSelf());
  EXPECT_FALSE(a.canvas->moneyFill->gameObject()->activeSelf());
  EXPECT_EQ(a.ledger->currentlyGatheredMoney, 0);
}

TEST_F(LedgerTest, AnUnbuiltStationEarnsNothing) {
  StationOptions options;
  options.moneyPerMinute = 60;
  options.maxGoldStored = 10;
  // Rate and capacity would both allow 3 coins, so being unbuilt is the one reason for earning
  // none.
  options.startsBuilt = false;
  auto a = level.AddStation("A", {0, 0}, options);
  level.Build();
  RunSeconds(runtime, 3);
  EXPECT_EQ(a.ledger->currentlyGatheredMoney, 0);
}

TEST_F(LedgerTest, TheDebugSwitchLogsTheFourMapsOnce) {
  auto a = level.AddStation("A", {0, 0});
  level.Build();
  std::vector<std::string> lines;
  // The sink holds a reference to the local vector, so it must be reset before the test ends. Each
  // line is copied into a string, since the view need not outlive the call.
  engine::Log::SetSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  a.ledger->resourcesInSite[wood] = 3;
  a.ledger->resourcesToBring[sand] = -1;
  a.ledger->printResources = true;
  // The first frame prints and clears the switch; the second shows that nothing is printed again.
  RunFrames(runtime, 2);
  engine::Log::ResetSink();
  EXPECT_FALSE(a.ledger->printResources);
  EXPECT_EQ(lines, (std::vector<std::string>{"In site: ", "wood 3", "metal 0", "sand 0", "Needed: ", "wood 0",
                                             "metal 0", "sand 0", "To bring: ", "wood 0", "metal 0", "sand -1",
                                             "Reserved: ", "wood 0", "metal 0", "sand 0"}));
}

// Fetch trips between two stations, with real workers walking.
class FetchTest : public LedgerTest {
 protected:
  // The base fixture fills the catalogue before the stations are added. The single worker belongs
  // to A, so it makes all the trips, and both projects stay unqueued until a test starts them.
  FetchTest() : a(level.AddStation("A", {0, 0})), b(level.AddStation("B", {4, 0})) {
    worker = level.AddWorker("W", {0, 1});
    LevelBuilder::PlaceWorker(worker, a);
    need = AddProject(a, {{wood, 1}}, 1);
    bProject = AddProject(b, {{wood, 1}}, 100);
    level.Build();
    RunFrames(runtime, 1);
  }

  StationParts<> a, b;
  Worker* worker = nullptr;
  Project* need = nullptr;
  Project* bProject = nullptr;
};

TEST_F(FetchTest, AUnitUsedWhileAWorkerWalksToItIsFetchedAgainWithoutLeakingCounts) {
  b.ledger->AddResource(wood);
  a.station->StartProject(need);
  RunFrames(runtime, 2);
  ASSERT_EQ(b.ledger->reservedResources[wood], 1) << "the worker set out for B's wood";
  // The count to bring dropped from 1 to 0 when the worker set out, not when it delivers.
  EXPECT_EQ(a.ledger->resourcesToBring[wood], 0);

  // Payment goes by the units in site and does not spare reserved ones, so the unit is gone while
  // the worker is still walking.
  b.station->StartProject(bProject);  // B spends the reserved unit on its own project
  ASSERT_TRUE(bProject->resourcesPaid);
  ASSERT_EQ(b.ledger->resourcesInSite[wood], 0);

  RunSeconds(runtime, 3);  // the worker arrives and finds nothing
  // A failed TakeResource leaves the reservation as it was, so the trip must release it separately
  // and put the unit back on A's list to bring. Without the first B would hold back a unit for
  // nobody; without the second A would wait forever.
  EXPECT_EQ(b.ledger->reservedResources[wood], 0);
  EXPECT_EQ(a.ledger->resourcesToBring[wood], 1);
  EXPECT_EQ(a.ledger->resourcesInSite[wood], 0);

  // B's own need is already paid, so the new unit is free to be offered to A.
  b.ledger->AddResource(wood);  // a new unit: the same need is fetched again
  RunSeconds(runtime, 6);
  EXPECT_TRUE(need->resourcesPaid || need->projectCompleted);
  EXPECT_EQ(b.ledger->reservedResources[wood], 0);
  EXPECT_EQ(a.ledger->resourcesToBring[wood], 0);
}

TEST_F(FetchTest, ADeliveredUnitPaysTheProject) {
  b.ledger->AddResource(wood);
  a.station->StartProject(need);
  // Six seconds cover the walk to B, the walk back and the one second of work.
  RunSeconds(runtime, 6);
  EXPECT_TRUE(need->projectCompleted);
  // After a complete trip the counts on both sides are back at zero, so nothing stays reserved or
  // expected.
  EXPECT_EQ(b.ledger->resourcesInSite[wood], 0);
  EXPECT_EQ(b.ledger->reservedResources[wood], 0);
  EXPECT_EQ(a.ledger->resourcesToBring[wood], 0);
  EXPECT_EQ(a.ledger->neededResources[wood], 0);
}

}  // namespace
}  // namespace game
