/*
 * Runs the special kinds of station in small levels and checks what each has done after a stretch
 * of simulated time. A test adds its stations and tracks through LevelBuilder, sets the station's
 * own numbers, calls Build and then lets RunSeconds move the clock; results are read from the
 * ledger, the worker lists or the money component. Checks sit just before and just after an
 * interval ends, which pins down when an effect happens as well as its size. The railroad office
 * tests share a further fixture with a worker already in place.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "game/workers/worker_manager.h"
#include "game/world/player_money.h"
#include "game/world/resource_site.h"
#include "game/world/special_stations.h"
#include "tests/game/workers/worker_templates.h"
#include "tests/support/level_builder.h"

namespace game {
namespace {

using testing_support::LevelBuilder;
using testing_support::RunSeconds;
using testing_support::StationOptions;
// The one kind in the catalogue, so a market has nothing else to buy and its stock can be read
// under a single key.
constexpr auto wood = ResourceTypes::wood;

class SpecialStationTest : public ::testing::Test {
 protected:
  SpecialStationTest() { level.Catalogue({wood}); }
  // The balance is set before the first frame runs; tests then read playerCurrentMoney, which is
  // separate from the starting amount.
  PlayerMoney* Money(int balance) {
    auto* money = engine::CreateGameObject("Money")->AddComponent<PlayerMoney>();
    money->startingAmount = balance;
    return money;
  }
  engine::Runtime runtime;
  testing::WorkerTemplates templates;
  LevelBuilder level;
};

TEST_F(SpecialStationTest, BankRecountsFromItsStartingStoreForEveryJoinedStation) {
  StationOptions options;
  options.moneyPerMinute = 30;
  options.maxGoldStored = 100;
  auto bank = level.AddStation<StationSBank>("Bank", {0, 0}, options);
  // Each joined station adds a quarter of the starting values.
  bank.station->extraCoinAmount = 0.25f;
  auto a = level.AddStation("A", {4, 0});
  auto b = level.AddStation("B", {8, 0});
  auto c = level.AddStation("C", {0, 4});
  // Its track is added with false where the others pass true, so it must not count as joined.
  auto far = level.AddStation("Far", {0, -4});
  level.AddTrack(bank.station, a.station, 4, true);
  level.AddTrack(a.station, b.station, 4, true);
  level.AddTrack(bank.station, c.station, 4, true);
  level.AddTrack(bank.station, far.station, 4, false);
  level.Build();

  RunSeconds(runtime, 9);
  EXPECT_EQ(bank.ledger->maxGoldStored, 100);
  RunSeconds(runtime, 1.1);
  // A, B and C count, B through A: 100 * (1 + 3 * 0.25) = 175 and 30 * 1.75 = 52.5. Compounding
  // the quarter per station would give about 195 instead.
  EXPECT_EQ(bank.ledger->maxGoldStored, 175);
  EXPECT_FLOAT_EQ(bank.ledger->moneyPerMinute, 52.5f);
  // Building on the previous result would raise the store to 175 * 1.75 = 306.25, so an unchanged
  // 175 shows that recounts do not pile up.
  RunSeconds(runtime, 10);  // the next recount starts from 100 and 30 again
  EXPECT_EQ(bank.ledger->maxGoldStored, 175);
  EXPECT_FLOAT_EQ(bank.ledger->moneyPerMinute, 52.5f);
}

TEST_F(SpecialStationTest, BarracksSpawnsAWorkerEveryIntervalOnceBuiltAndShowsNoMoney) {
  auto* roster = engine::CreateGameObject("Workers")->AddComponent<WorkerManager>();
  roster->workerTemplate = "workers/basic";
  StationOptions options;
  options.moneyPerMinute = 30;
  options.maxGoldStored = 100;
  auto barracks = level.AddStation<StationSBarracks>("Barracks", {0, 0}, options);
  // Same interval as the built one, so a lack of workers here can only come from its not being
  // built.
  auto unbuilt = level.AddStation<StationSBarracks>("Unbuilt", {6, 0}, StationOptions{.startsBuilt = false});
  barracks.station->secondsToSpawnNewWorker = 20;
  unbuilt.station->secondsToSpawnNewWorker = 20;
  level.Build();

  // The checks fall at 19.9, 20.1 and 40.1 s, around the ends of the first two intervals; the
  // first worker must not come at the start.
  RunSeconds(runtime, 19.9);
  EXPECT_EQ(barracks.workers->assignedWorkers.size(), 0u);
  RunSeconds(runtime, 0.2);
  EXPECT_EQ(barracks.workers->assignedWorkers.size(), 1u);
  RunSeconds(runtime, 20);
  EXPECT_EQ(barracks.workers->assignedWorkers.size(), 2u);
  EXPECT_EQ(roster->workerCount, 2);
  EXPECT_EQ(unbuilt.workers->assignedWorkers.size(), 0u);
  // The options asked for a store of 100 and an income of 30, yet a barracks ends up with no room
  // for gold and its money display hidden.
  EXPECT_EQ(barracks.ledger->maxGoldStored, 0);
  EXPECT_FALSE(barracks.canvas->moneyAmountObj->activeSelf());
}

TEST_F(SpecialStationTest, MarketBuysAUnitOnlyWhenThePaymentGoesThrough) {
  for (const int balance : {3, 10}) {
    SCOPED_TRACE(balance);
    // Each balance gets its own runtime and level, so stock and coins from the first pass cannot
    // leak into the second.
    engine::Runtime run;
    LevelBuilder scene;
    scene.Catalogue({wood});
    PlayerMoney* money = Money(balance);
    auto market = scene.AddStation<StationSMarket>("Market", {0, 0});
    market.station->coinCost = 5;
    market.station->buyResourceTime = 1;
    scene.Build();
    // Long enough for the purchase at 1 s but not for another at 2 s. With 10 coins one unit is
    // bought and 5 remain; with 3 the payment is refused, and neither the coins nor the stock
    // change.
    RunSeconds(run, 1.1);
    EXPECT_EQ(money->playerCurrentMoney, balance >= 5 ? 5 : 3);
    EXPECT_EQ(market.ledger->resourcesInSite[wood], balance >= 5 ? 1 : 0);
  }
}

TEST_F(SpecialStationTest, MarketWithAFullStoreWaitsWithoutPaying) {
  PlayerMoney* money = Money(50);
  auto market = level.AddStation<StationSMarket>("Market", {0, 0}, StationOptions{.tokens = 1});
  market.station->coinCost = 5;
  market.station->buyResourceTime = 1;
  level.Build();
  // There is time for three purchases, which would leave 35 coins. The store holds one unit, so
  // only the first is paid for: 50 - 5 = 45.
  RunSeconds(runtime, 3.5);
  EXPECT_EQ(market.ledger->resourcesInSite[wood], 1);
  EXPECT_EQ(money->playerCurrentMoney, 45);
}

class RailroadOfficeTest : public SpecialStationTest {
 protected:
  RailroadOfficeTest() {
    office = level.AddStation<StationSRailroadOffice>("Office", {0, 0});
    other = level.AddStation("Other", {6, 0});
    third = level.AddStation("Third", {0, 6});
    level.AddTrack(office.station, other.station, 6, false);
    level.AddTrack(office.station, third.station, 6, false);
    // Two wood and a tenth of a second of work keep the price easy to tell from free and let a
    // paid track finish well within half a second.
    office.railroad->resourcesForProject = {{wood, 2}};
    office.railroad->projectWorkTime = 0.1f;
    worker = level.AddWorker("W", {0, 1});
    level.Build();
    // The worker joins the office only after Build, and without one no track work would be done.
    LevelBuilder::PlaceWorker(worker, office);
  }
  void StartTrackTo(Station* farEnd) {
    // The far end has to be in the controller while StartProject runs, and it is cleared
    // afterwards so that no planned track is left over for the next step.
    level.Tracks()->startStationOfCurrentProject = farEnd;
    office.station->StartProject(office.railroad);
    level.Tracks()->startStationOfCurrentProject.reset();
  }
  testing_support::StationParts<StationSRailroadOffice> office;
  testing_support::StationParts<Station> other, third;
  Worker* worker = nullptr;
};

TEST_F(RailroadOfficeTest, TheFirstTrackIsFreeAndTheNextCostsTheNormalPrice) {
  // The free track is granted during the first frames, so starting a track before this would be
  // charged.
  RunSeconds(runtime, 0.1);
  ASSERT_TRUE(office.station->freeStationGiven);
  StartTrackTo(other.station);
  EXPECT_TRUE(office.railroad->resourcesPaid);  // paid at once with nothing
  RunSeconds(runtime, 0.05);
  EXPECT_EQ(office.railroad->resourcesToBuild[wood], 2);  // the button shows the cost again
  RunSeconds(runtime, 0.5);
  ASSERT_TRUE(office.station->currentProjects.empty());

  // The gift is used up: this track waits for its two wood instead of counting as paid.
  StartTrackTo(third.station);
  EXPECT_FALSE(office.railroad->resourcesPaid);
  EXPECT_EQ(office.ledger->neededResources[wood], 2);
}

TEST_F(RailroadOfficeTest, AQueuedTrackKeepsItsCountedCostAndTheNextOneIsFree) {
  StartTrackTo(other.station);  // queued before the office's first frame
  RunSeconds(runtime, 0.1);
  EXPECT_FALSE(office.station->freeStationGiven);
  EXPECT_EQ(office.railroad->resourcesToBuild[wood], 2);
  // Two units cover the cost counted when the track was queued. Once it is built the gift is still
  // unspent, so it goes to the following track.
  office.ledger->AddResource(wood);
  office.ledger->AddResource(wood);
  RunSeconds(runtime, 0.5);
  ASSERT_TRUE(office.station->currentProjects.empty());
  EXPECT_EQ(office.ledger->neededResources[wood], 0);
  EXPECT_TRUE(office.station->freeStationGiven);

  StartTrackTo(third.station);
  EXPECT_TRUE(office.railroad->resourcesPaid);
}

TEST_F(SpecialStationTest, ToolSupplierShortensJoinedSitesOnce) {
  auto tools = level.AddStation<StationSToolSupplier>("Tools", {0, 0}, StationOptions{.startsBuilt = false});
  tools.station->workEfficiency = 0.8f;
  auto joined = level.AddStation<ResourceSite>("Joined", {4, 0});
  auto alone = level.AddStation<ResourceSite>("Alone", {0, 4});
  joined.station->workTime = 5;
  alone.station->workTime = 5;
  level.AddTrack(tools.station, joined.station, 4, true);
  level.AddTrack(tools.station, alone.station, 4, false);
  level.Build();
  // The joined site drops to 5 * 0.8 = 4 although the supplier starts unbuilt. Applying the factor
  // again in the next 20 s would give 3.2, which the last check rules out; the site behind the
  // track added with false keeps its 5.
  RunSeconds(runtime, 10.1);
  EXPECT_FLOAT_EQ(joined.station->workTime, 4);
  EXPECT_FLOAT_EQ(alone.station->workTime, 5);
  RunSeconds(runtime, 20);
  EXPECT_FLOAT_EQ(joined.station->workTime, 4);
}

}  // namespace
}  // namespace game
