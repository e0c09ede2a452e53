/*
 * Follows catalogue items from locked to unlocked, bought and selected, or to bought as a wheel
 * prize. Progress lives in a store as counters and comma-ended id lists; CatalogueTest pairs a
 * small parsed catalogue with an in-memory store, which tests seed and read back. Separate tests
 * cover the list helpers, the id and threshold rules and the refusal of broken catalogues. The
 * last test loads the shipped items file instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/progression/item_catalogue.h"
#include "game/progression/item_list.h"
#include "game/progression/item_store.h"
#include "game/progression/premium_currency.h"

namespace game {
namespace {

// Two worker lines (three levels each), one train line of two levels, one station line.
constexpr const char* kCatalogue = R"({"tabs": [
  {"kind": "worker", "maxSelectableAmount": 3, "lines": [
    [{"itemID": "workerA", "UnlockID": "GamesFinished", "amount": 20, "priceToUnlock": 10},
     {"itemID": "workerA1", "UnlockID": "GamesFinished", "amount": 40, "priceToUnlock": 20},
     {"itemID": "workerA2", "UnlockID": "GamesFinished", "amount": 60, "priceToUnlock": 30}],
    [{"itemID": "workerB", "UnlockID": "WorkersBought", "amount": 5, "priceToUnlock": 10},
     {"itemID": "workerB1", "UnlockID": "WorkersBought", "amount": 10, "priceToUnlock": 20},
     {"itemID": "workerB2", "UnlockID": "WorkersBought", "amount": 15, "priceToUnlock": 30}],
    [{"itemID": "workerC", "UnlockID": "MaxWorkers", "amount": 5, "priceToUnlock": 10}]]},
  {"kind": "train", "lines": [
    [{"itemID": "trainD", "UnlockID": "TrainsBought", "amount": 2},
     {"itemID": "trainD1", "UnlockID": "TrainsBought", "amount": 4}]]},
  {"kind": "station", "lines": [[{"itemID": "stationE", "UnlockID": "StationsBuilt", "amount": 3}]]}]})";

class CatalogueTest : public ::testing::Test {
 protected:
  CatalogueTest() {
    std::string error;
    auto parsed = ItemTabManager::Parse(kCatalogue, &error);
    // EXPECT, because ASSERT contains a return that a constructor does not allow. After a failed
    // parse tabs stays empty.
    EXPECT_TRUE(parsed) << error;
    if (parsed) tabs = std::move(*parsed);
  }
  // Dereferences the lookup unchecked, so the id has to be one from kCatalogue.
  ItemInfo& Item(const char* id) { return *tabs.GetItemByID(id); }
  ItemSelectionTab& Workers() { return tabs.itemSelectionTabs[ItemTabManager::kWorkers]; }
  std::vector<std::string> List(const char* name) { return ItemList::Members(store.GetString(name)); }
  using Ids = std::vector<std::string>;

  ItemTabManager tabs;
  MemoryItemStore store;
  // Built from store, so it has to be declared after it; both then work on the same saved values.
  PremiumCurrency gems{store};
};

TEST(ItemListTest, MembersAreWholeIds) {
  // "bigworkerA" ends in "workerA", so a plain substring search would find or cut the wrong
  // member.
  const std::string list = "bigworkerA,workerA,workerB,";
  EXPECT_TRUE(ItemList::Contains(list, "workerA"));
  EXPECT_FALSE(ItemList::Contains(list, "worker"));
  EXPECT_EQ(ItemList::Removed(list, "workerA"), "bigworkerA,workerB,");
  EXPECT_EQ(ItemList::Removed(list, "bigworkerA"), "workerA,workerB,");
  EXPECT_EQ(ItemList::Removed("workerA,", "workerA"), "");
  EXPECT_EQ(ItemList::Added("", "workerA"), "workerA,");
  // Empty entries between commas are dropped.
  EXPECT_EQ(ItemList::Members("a,,b,"), (std::vector<std::string>{"a", "b"}));
}

TEST(ItemRulesTest, UnlockAmountAndIdRule) {
  EXPECT_EQ(UnlockAmount(19, 20), 0.f);
  EXPECT_EQ(UnlockAmount(20, 20), 1.f);
  // Counts whole thresholds reached: 45 / 20 gives 2, the rest is cut off.
  EXPECT_EQ(UnlockAmount(45, 20), 2.f);
  // The number in an id is one less than its level: level 3 ends in 2, level 2 in 1, and level 1
  // has no number and no predecessor.
  EXPECT_EQ(PreviousLevelID("workerX2", 3), "workerX1");
  EXPECT_EQ(PreviousLevelID("workerX1", 2), "workerX");
  EXPECT_EQ(PreviousLevelID("workerX", 1), "");
}

TEST(ItemCatalogueFileTest, BrokenEntriesAreRefusedNamingTheItem) {
  struct Case {
    const char* name;
    const char* text;
    const char* mentions;
  };
  // Each text breaks one rule, and the error has to name the item at fault. The text that is not
  // JSON has no item, so there the message mentions "tabs".
  const std::vector<Case> cases = {
      {"threshold 0", R"({"tabs":[{"kind":"worker","lines":[[{"itemID":"workerZ","UnlockID":"GamesFinished","amount":0}]]}]})",
       "workerZ"},
      {"kind word missing", R"({"tabs":[{"kind":"train","lines":[[{"itemID":"duck","UnlockID":"X","amount":1}]]}]})", "duck"},
      {"ID rule broken",
       R"({"tabs":[{"kind":"worker","lines":[[{"itemID":"workerQ","UnlockID":"X","amount":1},{"itemID":"workerR1","UnlockID":"X","amount":2}]]}]})",
       "workerR1"},
      {"repeated ID",
       R"({"tabs":[{"kind":"worker","lines":[[{"itemID":"workerQ","UnlockID":"X","amount":1}],[{"itemID":"workerQ","UnlockID":"X","amount":1}]]}]})",
       "workerQ"},
      {"not JSON", "{", "tabs"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::string error;
    EXPECT_FALSE(ItemTabManager::Parse(test.text, &error));
    EXPECT_NE(error.find(test.mentions), std::string::npos) << error;
  }
}

TEST_F(CatalogueTest, UnlocksAtTheThresholdOnceOnly) {
  store.ints["GamesFinished"] = 19;
  EXPECT_EQ(Item("workerA").GetItemState(store), itemState::locked);
  EXPECT_EQ(Item("workerA").unlockAmount, 0.f);

  store.ints["GamesFinished"] = 20;
  for (int load = 0; load < 3; ++load) {
    // Drops the state read at 19 games, so the store is consulted again as on a fresh load.
    Workers().ResetItemState();
    EXPECT_EQ(Item("workerA").GetItemState(store), itemState::unlocked);
  }
  EXPECT_EQ(store.GetString(ItemList::kUnlocked), "workerA,");
  // Three loads leave one list entry and one event, so the unlock is reported only when it first
  // happens.
  EXPECT_EQ(store.events, (std::vector<std::pair<std::string, std::string>>{{"workerA", "Unlocked"}}));

  store.ints["GamesFinished"] = 45;
  Workers().ResetItemState();
  Item("workerA").LoadState(store);
  EXPECT_EQ(Item("workerA").unlockAmount, 2.f);
  EXPECT_EQ(Item("workerA").GetProgressText(store), "45 / 20");
}

TEST_F(CatalogueTest, SelectedWinsOverBought) {
  store.strings[ItemList::kSelected] = "workerB,";
  store.strings[ItemList::kBought] = "workerB,";
  EXPECT_EQ(Item("workerB").GetItemState(store), itemState::selected);
}

TEST_F(CatalogueTest, BuyingSelectsAndUpgradingMovesBenchAndSelectionToTheNextLevel) {
  // Enough for workerA at 20 and workerA1 at 40; upgrading needs the next level unlocked too.
  store.ints["GamesFinished"] = 40;
  // 25 - 10 leaves 15, and the upgrade takes another 10. At workerA1's own price of 20 it would
  // have been refused.
  gems.Add(25);
  ASSERT_TRUE(Workers().Buy(Item("workerA"), store, gems));
  EXPECT_EQ(gems.Balance(), 15);
  ASSERT_TRUE(Workers().Upgrade(Item("workerA"), store, gems));  // costs level 1's price
  EXPECT_EQ(gems.Balance(), 5);
  EXPECT_EQ(List(ItemList::kBench), Ids{"workerA1"});
  EXPECT_EQ(List(ItemList::kSelected), Ids{"workerA1"});
  // Both levels stay in the bought list, while bench and selection hold only the newer one.
  EXPECT_EQ(List(ItemList::kBought), (Ids{"workerA", "workerA1"}));
  EXPECT_EQ(Workers().currentlyUsingItems[0]->itemID, "workerA1");

  Workers().ResetItemState();
  // The older level reads as bought, no longer selected, once its state is loaded afresh.
  EXPECT_EQ(Item("workerA").GetItemState(store), itemState::bought);
  // Checking the levels again must leave the slot on workerA1 rather than return it to the first
  // level.
  Workers().CheckIfFurtherLevelsUnlocked(store);
  EXPECT_EQ(Workers().currentlyUsingItems[0]->itemID, "workerA1");
}

TEST_F(CatalogueTest, RefusedTransitionsChangeNothing) {
  store.ints["WorkersBought"] = 5;
  // One gem short of workerB's price, which its five bought workers have already unlocked.
  gems.Add(9);
  EXPECT_FALSE(Workers().Buy(Item("workerB"), store, gems));  // price 10
  EXPECT_FALSE(Workers().Buy(Item("workerA"), store, gems));  // still locked
  EXPECT_FALSE(Workers().Upgrade(Item("workerB"), store, gems));  // not owned
  EXPECT_EQ(gems.Balance(), 9);
  EXPECT_EQ(store.GetString(ItemList::kBought), "");

  store.ints[PremiumCurrency::kNoAdsKey] = 1;  // the debug switch makes items free
  EXPECT_TRUE(Workers().Buy(Item("workerB"), store, gems));
  // The item costs 10 and only 9 gems are there, yet the purchase goes through and takes nothing.
  EXPECT_EQ(gems.Balance(), 9);
}

TEST_F(CatalogueTest, SelectingStopsAtTheMaximum) {
  store.strings[ItemList::kBought] = "workerA,workerB,workerC,";
  // Lowers the catalogue's limit of 3, so the third selection is the one refused.
  Workers().maxSelectableAmount = 2;
  EXPECT_TRUE(Workers().Select(Item("workerA"), store));
  EXPECT_TRUE(Workers().Select(Item("workerB"), store));
  EXPECT_FALSE(Workers().Select(Item("workerC"), store));
  EXPECT_TRUE(Workers().Unselect(Item("workerA"), store));
  EXPECT_EQ(List(ItemList::kSelected), Ids{"workerB"});
}

TEST_F(CatalogueTest, GiveMaxValueUnselectsTheFirstSelectedInSlotOrder) {
  // Selected in another order than the slots: trimming follows the slots.
  store.strings[ItemList::kSelected] = "workerC,workerB,workerA,";
  store.strings[ItemList::kBought] = "workerA,workerB,workerC,";
  // Workers may keep two of three. workerA is in the first slot, so it goes although it was
  // selected last, and the remaining ids keep their order in the list.
  tabs.GiveMaxValue(2, 1, 1, store);
  EXPECT_EQ(List(ItemList::kSelected), (Ids{"workerC", "workerB"}));
  EXPECT_EQ(Item("workerA").currentState, itemState::bought);
}

TEST_F(CatalogueTest, PrizeCandidatesAndClosestToUnlocking) {
  store.strings[ItemList::kBought] = "workerA,";
  store.strings[ItemList::kUnlocked] = "workerA,workerA1,workerC,";
  std::vector<std::string> ids;
  for (ItemInfo* item : Workers().GetUnlockedItems(store)) ids.push_back(item->itemID);
  // workerA is left out because it is already bought; the others come in slot order.
  EXPECT_EQ(ids, (Ids{"workerA1", "workerC"}));
  EXPECT_EQ(Workers().GetItemClosestToUnlocking(store)->itemID, "workerB");

  store.strings[ItemList::kBought] = "workerA,workerA1,workerA2,workerB,workerB1,workerB2,workerC,";
  Workers().ResetItemState();
  // With every worker bought there is no candidate, so callers have to expect null.
  EXPECT_EQ(Workers().GetItemClosestToUnlocking(store), nullptr);
}

TEST_F(CatalogueTest, AWheelPrizeOfLevelTwoTakesLevelOneOffTheBench) {
  // Leaves trainD1 as the only train not yet owned, so the random pick has a single choice.
  store.strings[ItemList::kBought] = "trainD,";
  store.strings[ItemList::kBench] = "trainD,";
  store.strings[ItemList::kSelected] = "trainD,";
  store.strings[ItemList::kNotificationShown] = "trainD1,";
  ItemInfo* prize = tabs.UnlockRandomItem(ItemTabManager::kTrains, store);  // trainD1 is locked: still won
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(prize->itemID, "trainD1");
  EXPECT_EQ(prize->currentState, itemState::bought);
  EXPECT_FALSE(prize->notificationShown);
  // Unlike an upgrade, the prize does not take over the selection: trainD is unselected and
  // trainD1 only goes to the bench.
  EXPECT_EQ(List(ItemList::kSelected), Ids{});
  EXPECT_EQ(List(ItemList::kBench), Ids{"trainD1"});
  EXPECT_EQ(List(ItemList::kBought), (Ids{"trainD", "trainD1"}));
  // Winning the item also clears its shown mark in the store, not just the flag on the object.
  EXPECT_EQ(store.GetString(ItemList::kNotificationShown), "");
}

TEST_F(CatalogueTest, AWheelSegmentWithNothingLeftGivesTheSpinBack) {
  // The catalogue's only station is already owned, so the segment has no item to give.
  store.strings[ItemList::kBought] = "stationE,";
  gems.Add(5);
  const WheelPrize nothingLeft = tabs.WheelPrizeFor(1, 15, store);  // a station segment
  EXPECT_EQ(nothingLeft.item, nullptr);
  EXPECT_EQ(nothingLeft.gems, 15);
  // WheelPrizeFor has already added the 15 to the balance of 5; a caller adding the returned gems
  // would pay twice.
  EXPECT_EQ(gems.Balance(), 20);

  // This segment pays its fixed prize, whatever price is passed in.
  EXPECT_EQ(tabs.WheelPrizeFor(4, 15, store).gems, ItemTabManager::kGemsSegmentPrize);
  // A fixed seed makes the pick among the workers repeatable; the check accepts whichever worker
  // comes.
  engine::Random::InitState(3);
  const WheelPrize worker = tabs.WheelPrizeFor(0, 15, store);
  ASSERT_NE(worker.item, nullptr);
  EXPECT_NE(worker.item->itemID.find("worker"), std::string::npos);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(ShippedCatalogueTest, LoadsWithEverySpecialLine) {
  std::string error;
  const auto catalogue =
      ItemTabManager::LoadFile(std::filesystem::path(RB_SOURCE_DATA_DIR) / "items" / "items.json", &error);
  ASSERT_TRUE(catalogue) << error;
  // There is one slot per line of levels, so adding or removing a line in the shipped file changes
  // these numbers, while a further level in a line does not.
  EXPECT_EQ(catalogue->itemSelectionTabs[ItemTabManager::kWorkers].currentlyUsingItems.size(), 8u);
  EXPECT_EQ(catalogue->itemSelectionTabs[ItemTabManager::kTrains].currentlyUsingItems.size(), 3u);
  EXPECT_EQ(catalogue->itemSelectionTabs[ItemTabManager::kStations].currentlyUsingItems.size(), 5u);
}

}  // namespace
}  // namespace game
