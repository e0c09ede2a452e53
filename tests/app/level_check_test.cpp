/*
 * Runs CheckLevel on hand-made facts about a level and compares the list of problems it returns,
 * word for word. Sound describes a level without mistakes; each entry in kCases changes a copy of
 * it and names the problems that change must cause, or none. Since the start is sound, a reported
 * problem can only come from the change.
 */
#include "app/lib/level_check.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using game::ResourceTypes;

// Two stations joined by rail, workers at A, a route objective between them: sound.
LevelFacts Sound() {
  // Of the four flags, the only false one is startsWithWorkers at S/B, so S/B depends on workers
  // coming from S/A. Several cases below rely on that: cutting off S/A also cuts off S/B.
  LevelFacts facts;
  facts.catalogue = std::vector<ResourceTypes>{ResourceTypes::wood, ResourceTypes::rail};
  facts.stations = {{"S/A", true, true, true, true}, {"S/B", false, true, true, true}};
  facts.producers = {{"S/A", ResourceTypes::wood}};
  facts.costs = {{"object 'S/B', StationProject", ResourceTypes::wood}};
  facts.rails = {{"S/A", "S/B"}};
  facts.hasObjective = true;
  facts.objectiveStation0 = "S/A";
  facts.objectiveStation1 = "S/B";
  return facts;
}

// The change is a plain function pointer, so the lambdas in the table cannot capture anything. The
// problems are compared in order, and an empty list means the level must stay sound.
struct CheckCase {
  const char* name;
  void (*change)(LevelFacts&);
  std::vector<std::string> problems;
};

const CheckCase kCases[] = {
    {"Sound", [](LevelFacts&) {}, {}},
    {"AWorkshopProductCountsAsProduced",
     [](LevelFacts& f) {
       f.producers.push_back({"S/B", ResourceTypes::rail});
       // The first string is the owner as it should appear at the start of a message. Rail is now
       // both asked for and produced, so nothing is reported.
       f.costs.push_back({"object 'S/A', RailroadProject", ResourceTypes::rail});
     },
     {}},
    {"ACostNothingProduces",
     [](LevelFacts& f) {
       // Rail is in the catalogue, but the only producer makes wood. Being a known kind is not
       // enough to cover a cost.
       f.costs.push_back({"object 'S/A', RailroadProject", ResourceTypes::rail});
     },
     {"object 'S/A', RailroadProject: costs rail, which nothing in the level produces (produced: wood)"}},
    {"AKindAskedForTwiceByOneOwnerIsToldOnce",
     [](LevelFacts& f) {
       // Owner and kind are the same in both entries, so they fold into one message.
       f.costs.push_back({"object 'S/B', MushroomProject", ResourceTypes::rail});
       f.costs.push_back({"object 'S/B', MushroomProject", ResourceTypes::rail});
     },
     {"object 'S/B', MushroomProject: costs rail, which nothing in the level produces (produced: wood)"}},
    {"AProducerOutsideTheCatalogue",
     [](LevelFacts& f) {
       // The other direction: sand is produced, but the catalogue holds only wood and rail.
       f.producers.push_back({"S/B", ResourceTypes::sand});
     },
     {"station 'S/B' produces sand, which is not in the level's catalogue (wood, rail)"}},
    {"NoCatalogue",
     [](LevelFacts& f) { f.catalogue.reset(); },
     {"the level has stations but no ResourceManager, so no resource kind exists"}},
    // Workers that cannot be picked up never leave their station.
    {"WorkersThatCannotLeave",
     [](LevelFacts& f) { f.stations[0].pickupAllowed = false; },
     {"station 'S/B': no worker can reach it (no worker starts at a station they can be taken from)"}},
    {"NoWorkersAnywhere",
     [](LevelFacts& f) { f.stations[0].startsWithWorkers = false; },
     {"station 'S/A': no worker can reach it (no worker starts anywhere in the level)",
      "station 'S/B': no worker can reach it (no worker starts anywhere in the level)"}},
    {"AStationThatTakesNoWorkersButStartsWithThem",
     [](LevelFacts& f) {
       // S/B refuses deliveries, so nobody can come from S/A. Its own starting workers are enough
       // for it to count as reached.
       f.stations[1].deliveryAllowed = false;
       f.stations[1].startsWithWorkers = true;
     },
     {}},
    {"NowhereToStand",
     [](LevelFacts& f) { f.stations[1].hasWorkingPositions = false; },
     {"station 'S/B': workers can come but it has no working positions"}},
    {"NoObjective",
     [](LevelFacts& f) { f.hasObjective = false; },
     {"the level has stations but no GameObjective, so it can never be won"}},
    {"AnObjectiveStationInsteadOfARoute",
     [](LevelFacts& f) {
       // Without route ends, a station that holds an objective is another way to win, so the empty
       // names are no mistake.
       f.objectiveStation0 = f.objectiveStation1 = "";
       f.hasObjectiveStation = true;
     },
     {}},
    {"NothingToWin",
     [](LevelFacts& f) { f.objectiveStation0 = f.objectiveStation1 = ""; },
     {"GameObjective names no stations (station0, station1), no station holds an objective and there is no money "
      "target, so the level can never be won"}},
    {"AMoneyTargetThatTrainsCollect",
     [](LevelFacts& f) {
       // Coins are a third way to win, but they count only if trains collect them. The next case
       // leaves the trains out and must be told so.
       f.objectiveStation0 = f.objectiveStation1 = "";
       f.hasMoneyObjective = f.hasTrains = true;
     },
     {}},
    {"AMoneyTargetWithoutTrains",
     [](LevelFacts& f) {
       f.objectiveStation0 = f.objectiveStation1 = "";
       f.hasMoneyObjective = true;
     },
     {"MoneyGatheringObjective: the level has no TrainController, so no coins are collected to win it"}},
    {"TheSameStationTwice",
     [](LevelFacts& f) { f.objectiveStation1 = "S/A"; },
     {"GameObjective: station0 and station1 are the same station 'S/A'"}},
    {"ARouteWithoutRails",
     [](LevelFacts& f) { f.rails.clear(); },
     {"GameObjective: no chain of rail tracks joins 'S/A' and 'S/B', so the route can never be built"}},
    {"ARouteOverSeveralRails",
     [](LevelFacts& f) {
       // S/A and S/B are joined only through S/C, and the rail that starts at S/A is listed last,
       // so the search may not depend on the order of the list. S/C has no workers of its own and
       // gets them from elsewhere.
       f.stations.push_back({"S/C", false, true, true, true});
       f.rails = {{"S/C", "S/B"}, {"S/A", "S/C"}};
     },
     {}},
};

class LevelCheckTest : public ::testing::TestWithParam<CheckCase> {};

// Each case gets fresh facts, so no change leaks into the next. Comparing whole lists means that
// an extra, repeated or reordered message fails as surely as a missing one.
TEST_P(LevelCheckTest, ReportsEachMistakeOnce) {
  LevelFacts facts = Sound();
  GetParam().change(facts);
  EXPECT_EQ(CheckLevel(facts), GetParam().problems);
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, LevelCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Default facts have no catalogue, workers or objective, each of which is a mistake in a level
// with stations. Without stations none of them may be reported.
TEST(LevelCheckTest, AScreenWithoutStationsIsNotALevel) { EXPECT_TRUE(CheckLevel(LevelFacts{}).empty()); }

}  // namespace
}  // namespace app
