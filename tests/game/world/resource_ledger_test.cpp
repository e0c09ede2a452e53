/*
 * Exercises the ledger a station keeps of its stock: units in site, units its queued costs need,
 * units still to bring and units reserved. A cost passes through AddNeed, RequestCosts, CanPay and
 * Pay in that order, and these steps share the four count maps. Missing units arrive by a trip,
 * where the receiving ledger uses SetOutToBring and Receive while the giving one holds a
 * reservation that Take uses up. Many tests write the public maps directly to reach a starting
 * state.
 */
#include "game/world/resource_ledger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

constexpr auto wood = ResourceTypes::wood;
constexpr auto metal = ResourceTypes::metal;
constexpr auto sand = ResourceTypes::sand;

// A queued project as the station hands it to the ledger.
struct Queued {
  ResourceCountMap cost;
  bool requested = false;
  bool paid = false;
};

// The list passed to StartEmpty fixes both the kinds the maps hold and their order, so tests that
// use this ledger must stay with wood, metal and sand.
ResourceLedger EmptyLedger() {
  ResourceLedger ledger;
  ledger.StartEmpty({{wood, 0}, {metal, 0}, {sand, 0}});
  return ledger;
}

// The view holds pointers into the queue, so that RequestCosts can set each project's requested
// flag in place. Adding or erasing a project may move the elements, which is why callers build a
// new view for each request.
std::vector<QueuedCost> View(std::vector<Queued>& queue) {
  std::vector<QueuedCost> view;
  for (Queued& q : queue) view.push_back({&q.cost, &q.requested});
  return view;
}

// Queues `project` the way a station does: its cost becomes needed, then every unrequested cost
// is counted into the units to bring, then the first project is paid if it can be.
void Queue(ResourceLedger& ledger, std::vector<Queued>& queue, Queued project) {
  ledger.AddNeed(project.cost);
  queue.push_back(std::move(project));
  ledger.RequestCosts(View(queue));
  // Taken after push_back, since growing the vector would leave an earlier reference dangling.
  // Later projects are not paid here even if their own cost is covered.
  Queued& first = queue.front();
  if (!first.paid && ledger.CanPay(first.cost)) {
    ledger.Pay(first.cost);
    first.paid = true;
  }
}

TEST(ResourceLedgerTest, StartsWithEveryCatalogueKindAtZeroInCatalogueOrder) {
  const ResourceLedger ledger = EmptyLedger();
  const ResourceCountMap zeroes{{wood, 0}, {metal, 0}, {sand, 0}};
  EXPECT_EQ(ledger.resourcesInSite, zeroes);
  EXPECT_EQ(ledger.neededResources, zeroes);
  EXPECT_EQ(ledger.resourcesToBring, zeroes);
  EXPECT_EQ(ledger.reservedResources, zeroes);
}

// The expected value is toBringBefore + cost - spare, where spare is inSite - reserved -
// othersQueued and does not drop below zero. With 4 in site, 1 reserved and 2 wanted by another
// project, 1 is spare, so a cost of 3 leaves 2 to bring. With 1 in site and 3 reserved, spare is 0
// rather than -2, and the whole cost of 2 must be brought.
TEST(ResourceLedgerTest, ANewCostCountsOnlyTheSpareUnitsInSite) {
  struct Case {
    const char* name;
    std::int32_t inSite, reserved, toBringBefore;
    std::int32_t othersQueued;  // wood wanted by another project already in the queue
    std::int32_t cost;
    std::int32_t toBring;
  };
  const std::vector<Case> cases = {
      {"empty station", 0, 0, 0, 0, 2, 2},
      {"some in site", 1, 0, 0, 0, 3, 2},
      {"a surplus goes negative", 5, 0, 0, 0, 2, -3},
      {"units another project wants are not spare", 1, 0, -1, 2, 2, 1},
      {"units another station reserved are not spare", 3, 2, 0, 0, 2, 1},
      {"reserved and wanted together", 4, 1, 0, 2, 3, 2},
      {"more reserved than in site spares nothing", 1, 3, 0, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResourceLedger ledger = EmptyLedger();
    ledger.resourcesInSite[wood] = c.inSite;
    ledger.reservedResources[wood] = c.reserved;
    ledger.resourcesToBring[wood] = c.toBringBefore;
    std::vector<Queued> queue;
    // The other project is already marked as requested, so its cost is not added to the units to
    // bring again; it still lowers what counts as spare.
    if (c.othersQueued > 0) queue.push_back({{{wood, c.othersQueued}}, true});
    queue.push_back({{{wood, c.cost}}});
    ledger.RequestCosts(View(queue));
    EXPECT_EQ(ledger.resourcesToBring[wood], c.toBring);
    EXPECT_TRUE(queue.back().requested);
  }
}

TEST(ResourceLedgerTest, ACostIsCountedOnceAndOnlyForTheKindsItLists) {
  ResourceLedger ledger = EmptyLedger();
  ledger.resourcesInSite[metal] = 1;
  std::vector<Queued> queue;
  queue.push_back({{{wood, 2}, {metal, 1}}});
  queue.push_back({{{sand, 1}}});
  ledger.RequestCosts(View(queue));
  // The first call marked both costs as requested, so this one must change nothing. Metal stays at
  // 1 - 1 = 0, and the total is 2 + 0 + 1 = 3.
  ledger.RequestCosts(View(queue));
  EXPECT_EQ(ledger.resourcesToBring, (ResourceCountMap{{wood, 2}, {metal, 0}, {sand, 1}}));
  EXPECT_EQ(ledger.GetResourcesToBringCount(), 3);
}

TEST(ResourceLedgerTest, TheFirstProjectIsPaidOnlyWhenEveryUnitIsInSite) {
  struct Case {
    const char* name;
    ResourceCountMap inSite;
    bool canPay;
  };
  const ResourceCountMap cost{{wood, 2}, {metal, 1}};
  const std::vector<Case> cases = {
      {"nothing", {{wood, 0}, {metal, 0}, {sand, 0}}, false},
      {"one kind short", {{wood, 2}, {metal, 0}, {sand, 4}}, false},
      {"exactly", {{wood, 2}, {metal, 1}, {sand, 0}}, true},
      {"more than enough", {{wood, 7}, {metal, 1}, {sand, 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResourceLedger ledger = EmptyLedger();
    ledger.resourcesInSite = c.inSite;
    // Pay takes the cost off the needed units as well as the stock, so the need has to be raised
    // first for the map to end at zero.
    ledger.AddNeed(cost);
    EXPECT_EQ(ledger.CanPay(cost), c.canPay);
    if (!c.canPay) continue;
    ledger.Pay(cost);
    EXPECT_EQ(ledger.resourcesInSite[wood], c.inSite[wood] - 2);
    EXPECT_EQ(ledger.resourcesInSite[metal], c.inSite[metal] - 1);
    EXPECT_EQ(ledger.neededResources, (ResourceCountMap{{wood, 0}, {metal, 0}, {sand, 0}}));
  }
}

// Paying A takes its units out of the site but leaves A in the queue, so its cost of 2 still
// covers the 1 unit left. B therefore finds nothing spare, and the units to bring go from -1 to -1
// + 2 = 1. That one delivery plus the unit left makes the 2 that B costs.
TEST(ResourceLedgerTest, ASecondProjectWaitsForTheFirstAndTheUnitsItLeavesBehind) {
  // Wood 3 in site; A (wood 2) is paid at once; B (wood 2) is queued while A is built.
  ResourceLedger ledger = EmptyLedger();
  ledger.resourcesInSite[wood] = 3;
  std::vector<Queued> queue;
  Queue(ledger, queue, {{{wood, 2}}});
  EXPECT_TRUE(queue[0].paid);
  EXPECT_EQ(ledger.resourcesToBring[wood], -1);
  EXPECT_EQ(ledger.resourcesInSite[wood], 1);

  Queue(ledger, queue, {{{wood, 2}}});
  EXPECT_EQ(ledger.resourcesToBring[wood], 1) << "A's cost still counts against the unit left";
  EXPECT_EQ(ledger.neededResources[wood], 2);

  ledger.SetOutToBring(wood);
  ledger.Receive(wood);
  EXPECT_EQ(ledger.resourcesToBring[wood], 0);
  queue.erase(queue.begin());  // A completes; B is first and its units lie here
  ASSERT_TRUE(ledger.CanPay(queue[0].cost));
  ledger.Pay(queue[0].cost);
  EXPECT_EQ(ledger.resourcesInSite[wood], 0);
  EXPECT_EQ(ledger.neededResources[wood], 0);
}

TEST(ResourceLedgerTest, AFetchTripMovesOneUnitBetweenTwoLedgers) {
  ResourceLedger own = EmptyLedger();
  ResourceLedger source = EmptyLedger();
  source.resourcesInSite[metal] = 2;
  std::vector<Queued> queue;
  Queue(own, queue, {{{metal, 1}}});
  ASSERT_EQ(own.resourcesToBring[metal], 1);

  ASSERT_TRUE(source.IsUnused(metal));
  // The reservation comes before Take, which lowers both the stock and the reserved count. With 2
  // in site and 1 reserved, one unit stays free for someone else; after Take, 1 is in site and 0
  // are reserved.
  source.reservedResources[metal] += 1;  // the worker reserves a unit
  own.SetOutToBring(metal);
  EXPECT_TRUE(source.IsUnused(metal)) << "one unit is still free";
  ASSERT_TRUE(source.Take(metal));
  own.Receive(metal);

  EXPECT_EQ(source.resourcesInSite[metal], 1);
  EXPECT_EQ(source.reservedResources[metal], 0);
  EXPECT_EQ(own.resourcesToBring[metal], 0);
  EXPECT_EQ(own.AllResourcesCountInSite(), 1);
  EXPECT_TRUE(own.CanPay(queue[0].cost));
}

TEST(ResourceLedgerTest, OnlyUnitsInSiteCanBeTaken) {
  ResourceLedger ledger = EmptyLedger();
  // A reservation without stock is set up on purpose, to show that Take looks at the units in site
  // and keeps the reservation when there are none.
  ledger.reservedResources[sand] = 1;
  EXPECT_FALSE(ledger.Take(sand));
  EXPECT_EQ(ledger.reservedResources[sand], 1) << "a failed take changes nothing";
  EXPECT_EQ(ledger.resourcesInSite[sand], 0);
}

TEST(ResourceLedgerTest, TheDumpListsTheFourMapsUnderTheirTitles) {
  ResourceLedger ledger;
  // Metal is listed before wood here, so the dump must follow this order in each section and not
  // the order of the enum or of the writes below. Negative counts are printed as they are.
  ledger.StartEmpty({{metal, 0}, {wood, 0}});
  ledger.resourcesInSite[wood] = 3;
  ledger.resourcesToBring[metal] = -1;
  ledger.reservedResources[wood] = 2;
  EXPECT_EQ(ledger.DumpLines(), (std::vector<std::string>{"In site: ", "metal 0", "wood 3", "Needed: ", "metal 0",
                                                          "wood 0", "To bring: ", "metal -1", "wood 0", "Reserved: ",
                                                          "metal 0", "wood 2"}));
}

}  // namespace
}  // namespace game
