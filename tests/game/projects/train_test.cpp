/*
 * Runs trains through a level built in code: choosing a target station, riding the way points,
 * collecting coins into the purse and buying trains from a controller. TrainScene supplies the
 * purse and the train helpers, TrainLevel makes a fixture of it, and TrainShop adds a template on
 * disk and a controller that creates trains from it. Tests set coins, tracks and prices before
 * they start a routine or tick, because the choices depend on them. A station flag marks a target
 * as taken, so the order in which trains ask for a route matters.
 */
#include "game/projects/train.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/serial/scene_files.h"
#include "engine/ui/text.h"
#include "game/projects/project_components.h"
#include "game/projects/train_controller.h"
#include "game/world/player_money.h"
#include "tests/support/level_builder.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

// A small level with a purse and trains made in code.
struct TrainScene : testing::CodeLevel {
  TrainScene() {
    engine::CreationBatch batch;
    purse = engine::CreateGameObject("Money")->AddComponent<PlayerMoney>();
  }

  // A null station leaves the train without a current station and at its default place, which is
  // how the first trip test starts; that test then positions it itself.
  Train* AddTrain(Station* at, std::int32_t coinCollectionAmount = 1) {
    engine::CreationBatch batch;
    auto* object = engine::CreateGameObject("Train");
    if (at) object->transform().localPosition = at->transform().position();
    auto* train = object->AddComponent<Train>();
    train->speed = 6;
    train->collectionSpeed = 0.1f;
    train->coinCollectionAmount = coinCollectionAmount;
    train->currentStation = at;
    return train;
  }

  // Returns a reference into the station's ledger, so tests both set and read the stored coins
  // through it.
  static float& Coins(Station* station) { return Ledger(station).currentlyGatheredMoney; }
  static engine::Vec2 At(const Train* train) {
    const engine::Vec3 p = train->transform().position();
    return {p.x, p.y};
  }

  // Starts the ride and lists the way points the train stands on, in the order it reaches them.
  std::vector<engine::Vec2> Visited(Train* train, engine::Routine ride, const std::vector<engine::Vec2>& points) {
    std::vector<engine::Vec2> visited;
    // A point is recorded when the train is within arrival distance and it was not the last one
    // recorded. Standing still therefore adds nothing, but coming back to a point after another
    // one would list it again.
    auto look = [&] {
      for (const engine::Vec2 p : points)
        if ((At(train) - p).Length() <= Train::kArrivalDistance && (visited.empty() || !(visited.back() == p)))
          visited.push_back(p);
    };
    // Looking before the ride starts catches the point the train sets out from.
    look();
    train->StartRoutine(std::move(ride));
    // Ticks for four seconds at 60 frames a second, whether or not the ride ends sooner. The
    // longest ride here, about 7.2 units at speed 6, takes some 1.2 seconds.
    for (int i = 0; i < 60 * 4; ++i) {
      look();
      Tick();
    }
    return visited;
  }

  PlayerMoney* purse = nullptr;
};

class TrainLevel : public ::testing::Test, public TrainScene {};

TEST(Train, CollectsOnlyWhileTheStationHoldsMoreThanOneStep) {
  struct Case {
    float held;
    std::int32_t amount;
    int collected;
  };
  // A lone train has no other target: it collects where it stands only above one coin, and then
  // takes steps only while more than one step is left.
  for (const Case c : {Case{1, 1, 0}, Case{1.5f, 1, 1}, Case{3.5f, 1, 3}, Case{4, 2, 2}}) {
    // A fresh level for each case keeps purse totals and stations from carrying over.
    TrainScene level;
    Station* home = level.AddStation("Home", {0, 0});
    level.Coins(home) = c.held;
    Train* train = level.AddTrain(home, c.amount);
    train->StartRoutine(train->GoToRichestStation());
    level.Tick(60 * 8);
    EXPECT_EQ(level.purse->playerCurrentMoney, c.collected) << c.held << " coins, steps of " << c.amount;
    EXPECT_EQ(level.purse->moneyGathered, c.collected);
    EXPECT_FLOAT_EQ(level.Coins(home), c.held - static_cast<float>(c.collected));
  }
}

TEST_F(TrainLevel, TwoTrainsNeverHeadForTheSameStation) {
  Station* home = AddStation("Home", {0, 0});
  Station* rich = AddStation("Rich", {4, 0});
  Station* poorer = AddStation("Poorer", {0, 4});
  AddTrack(home, rich, 4, true);
  AddTrack(home, poorer, 4, true);
  Coins(rich) = 9;
  Coins(poorer) = 3;
  Train* first = AddTrain(home);
  Train* second = AddTrain(home);

  // Asking for a route also claims its last station. The first train takes the one with 9 coins,
  // so the second has to settle for the one with 3; swapping these calls would swap the routes.
  EXPECT_EQ(first->GetMyRoute(), (std::vector<Station*>{home, rich}));
  EXPECT_TRUE(rich->stationHasTrainAssigned);
  EXPECT_EQ(second->GetMyRoute(), (std::vector<Station*>{home, poorer}));
  EXPECT_TRUE(poorer->stationHasTrainAssigned);
}

TEST_F(TrainLevel, ChoosesTheLaterOfEquallyRichStationsAndOnlyOverBuiltRail) {
  Station* home = AddStation("Home", {0, 0});
  Station* earlier = AddStation("Earlier", {4, 0});
  Station* later = AddStation("Later", {0, 4});
  Station* cutOff = AddStation("CutOff", {-4, 0});
  AddTrack(home, earlier, 4, true);
  AddTrack(home, later, 4, true);
  // This track is not built, so the 50 coins behind it must not attract the train.
  AddTrack(home, cutOff, 4, false);
  Coins(earlier) = Coins(later) = 5;
  Coins(cutOff) = 50;
  Train* train = AddTrain(home);
  EXPECT_EQ(train->GetMyNextStation(), later);

  // A train already at the richest reachable station keeps it and has no route.
  Train* settled = AddTrain(later);
  // One coin more than the other station is needed here: at 5 each, the tie would count as good
  // enough to move on.
  Coins(later) = 6;
  EXPECT_EQ(settled->GetMyNextStation(), later);
  EXPECT_TRUE(settled->GetMyRoute().empty());
}

TEST_F(TrainLevel, RidesAThreeStationRouteAsTwoHops) {
  Station* a = AddStation("A", {0, 0});
  Station* b = AddStation("B", {3, 0});
  Station* c = AddStation("C", {3, 3});
  AddTrack(a, b, 3, true, {{0, 0}, {1.5f, -0.5f}, {3, 0}});
  AddTrack(b, c, 3, true, {{3, 0}, {3, 3}});
  // The coins lie at the far end, so B is just a stop on the way to C.
  Coins(c) = 4;
  Train* train = AddTrain(a);
  train->StartRoutine(train->GoToRichestStation());

  ASSERT_TRUE(RunUntil([&] { return train->currentStation == b; }, 60 * 5));
  EXPECT_EQ(train->traveledTimes, 1);
  // The claim on the final station has to last through the stop at B, or another train could pick
  // C meanwhile.
  EXPECT_TRUE(c->stationHasTrainAssigned);
  ASSERT_TRUE(RunUntil([&] { return train->currentStation == c; }, 60 * 5));
  EXPECT_EQ(train->traveledTimes, 2);
  EXPECT_NEAR((At(train) - engine::Vec2{3, 3}).Length(), 0, 0.02);
  // Four coins yield three, because the last one is not more than a step.
  ASSERT_TRUE(RunUntil([&] { return purse->playerCurrentMoney == 3; }, 60 * 3));
  EXPECT_FALSE(a->stationHasTrainAssigned);
}

TEST_F(TrainLevel, RidesFromTheFarEndOverAReversedCopyOfTheWayPoints) {
  Station* site0 = AddStation("Site0", {0, 0});
  Station* site1 = AddStation("Site1", {4, 0});
  const std::vector<engine::Vec2> steps = {{0, 0}, {2, 1}, {4, 0}};
  Track* track = AddTrack(site0, site1, 4, true, steps);
  Train* train = AddTrain(site1);
  // The way points run from Site0 to Site1. The train stands at Site1, so it has to take them
  // backwards.
  EXPECT_EQ(Visited(train, train->RideToNextStation(track), steps), (std::vector<engine::Vec2>{{4, 0}, {2, 1}, {0, 0}}));
  EXPECT_EQ(train->currentStation, site0);
  EXPECT_TRUE(train->reachedNextStation);
  EXPECT_EQ(track->trackSteps, steps);  // the track's own list is left as authored

  // The second ride starts at Site0 and takes the same track forwards. It would go wrong if the
  // first ride had reversed the track's list in place.
  EXPECT_EQ(Visited(train, train->RideToNextStation(track), steps), (std::vector<engine::Vec2>{{0, 0}, {2, 1}, {4, 0}}));
  EXPECT_EQ(train->currentStation, site1);
}

TEST_F(TrainLevel, AFirstTripComesInAlongTheFirstTrackToTheStartStation) {
  Station* start = AddStation("Start", {0, 0});
  Station* end = AddStation("Edge", {6, 0});
  const std::vector<engine::Vec2> steps = {{0, 0}, {3, 2}, {6, 0}};
  Track* entry = AddTrack(start, end, 6, true, steps);
  Train* train = AddTrain(nullptr);
  // The train has no station to stand at, so it is put on the last way point, from where the trip
  // runs backwards to the start.
  train->transform().localPosition = {6, 0, 0};
  EXPECT_EQ(Visited(train, train->FirstTrip(entry, start), steps), (std::vector<engine::Vec2>{{6, 0}, {3, 2}, {0, 0}}));
  EXPECT_EQ(train->currentStation, start);
  // Riding in is not counted as a trip.
  EXPECT_EQ(train->traveledTimes, 0);
}

// Train templates in a temporary folder, installed as the runtime's template folder.
class TrainShop : public TrainLevel {
 protected:
  TrainShop() {
    RegisterProjectComponents();
    const std::filesystem::path file = folder_ / "templates" / "trains" / "plain.json";
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before a template is loaded from it.
    std::ofstream(file) << R"({"name": "Train", "components": [{"type": "Train", "fields": {"speed": 5}}]})";
    engine::SceneFiles::Current().SetFolders(folder_ / "scenes", folder_ / "templates");

    home = AddStation("Home", {0, 0});
    engine::CreationBatch batch;
    auto* object = engine::CreateGameObject("Trains");
    controller = object->AddComponent<TrainController>();
    // The name is relative to the templates folder set above and has no file extension.
    controller->trainTemplate = "trains/plain";
    controller->startStation = home;
    controller->startPos = {2, 0, 0};
    controller->nextTrainPrice = engine::CreateGameObject("Price")->AddComponent<engine::Text>();
    controller->trainCountText = engine::CreateGameObject("Count")->AddComponent<engine::Text>();
  }

  testing_support::TempDir folder_;
  Station* home = nullptr;
  TrainController* controller = nullptr;
};

TEST_F(TrainShop, SellsTrainsAtRisingPricesUntilTheLastOne) {
  controller->trainPrices = {100, 200, 400};
  controller->startTrains = 1;
  // Set before the first tick, by which the label and the start train are in place. The start
  // train is free: the first purchase still leaves 650 - 100 = 550.
  purse->startingAmount = 650;
  Tick();
  EXPECT_EQ(controller->trainCount, 1);
  EXPECT_EQ(controller->nextTrainPrice->text, "100");

  std::vector<std::string> labels;
  std::vector<std::int32_t> balances;
  // The first two taps pay 100 and 200. The next two meet a price of 400 with 350 in the purse and
  // change neither the label nor the balance.
  for (int tap = 0; tap < 4; ++tap) {
    controller->BuyTrain();
    labels.push_back(controller->nextTrainPrice->text);
    balances.push_back(purse->playerCurrentMoney);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"200", "400", "400", "400"}));
  EXPECT_EQ(balances, (std::vector<std::int32_t>{550, 350, 350, 350}));  // 400 is more than is left
  EXPECT_EQ(controller->trainsBought, 2);

  // This brings the purse to 450, enough for the last train at 400. The second call finds the
  // price list used up and takes nothing.
  purse->AddMoney(100);
  controller->BuyTrain();
  controller->BuyTrain();
  EXPECT_EQ(purse->playerCurrentMoney, 50);
  EXPECT_EQ(controller->trainsBought, 3);
  // The count includes the start train, the number bought does not.
  EXPECT_EQ(controller->trainCount, 4);
  EXPECT_EQ(controller->trainCountText->text, "4");
  EXPECT_EQ(engine::FindObjectsOfType<Train>().size(), 4u);
}

TEST_F(TrainShop, BoughtTrainsRideInAndCountTheirTrips) {
  Station* rich = AddStation("Rich", {0, 4});
  AddTrack(home, rich, 4, true);
  Coins(rich) = 3;
  Track* entry = AddTrack(home, AddStation("Edge", {2, 0}), 2, true, {{0, 0}, {2, 0}});
  controller->firstTrack = entry;
  controller->trainPrices = {10};
  // The purse holds just the price of one train, so it is empty after the purchase and what it
  // shows later comes from collected coins.
  purse->startingAmount = 10;
  Tick();
  controller->BuyTrain();
  Train* train = engine::FindObjectsOfType<Train>().front();
  ASSERT_TRUE(RunUntil([&] { return train->currentStation == rich; }, 60 * 6));
  // The ride in along the entry track is left out, so the hop to the rich station is the first
  // trip.
  EXPECT_EQ(controller->GetTrainTraveledTimes(), 1);
  ASSERT_TRUE(RunUntil([&] { return purse->playerCurrentMoney == 2; }, 60 * 3));
}

TEST_F(TrainShop, ASwappedStartStationIsSwappedForTheTrainsToo) {
  Station* replacement = AddStation("Special", {0, 0});
  Track* entry = AddTrack(home, AddStation("Edge", {2, 0}), 2, true);
  controller->firstTrack = entry;
  // One replacement has to reach both the controller and the track end; a leftover reference in
  // either would send new trains to the old station.
  stations->ReplaceInAllManagers(home, replacement);
  EXPECT_EQ(controller->startStation, replacement);
  EXPECT_EQ(entry->connectedSite0, replacement);
}

}  // namespace
}  // namespace game
