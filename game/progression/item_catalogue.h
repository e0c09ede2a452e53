#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progression/item_info.h"

namespace game {

class ItemStore;
class PremiumCurrency;

// The catalogue of one kind of item (workers, trains or stations): one slot per item line in
// display order, every item level, and how many may go into the chosen level. Its operations
// move items between the saved lists.
class ItemSelectionTab {
 public:
  std::vector<ItemInfo*> currentlyUsingItems;  // a slot ends on the highest owned level of its line
  std::vector<ItemInfo*> itemInfos;
  std::int32_t maxSelectableAmount = 1;

  void ResetItemState();
  void CheckIfFurtherLevelsUnlocked(ItemStore& store);
  // Unselects the first selected slots in slot order until no more than the maximum are selected.
  void CheckIfMaxSelected(ItemStore& store);
  void ItemBought(ItemInfo* boughtItem, ItemInfo* oldItem);
  bool ItemUnlocked(ItemStore& store);
  // The items a prize may hand out: per slot the first unlocked level after the owned ones.
  std::vector<ItemInfo*> GetUnlockedItems(ItemStore& store);
  // The first locked level reachable from a slot, in slot order; null when none is left.
  ItemInfo* GetItemClosestToUnlocking(ItemStore& store);
  ItemInfo* GetRandomUnlockableItem(ItemStore& store);
  ItemInfo* GetItemByID(std::string_view itemID) const;

  // The player's transitions; each false (and nothing changed) when it does not apply or the
  // gems do not cover the price. Buying an unlocked item selects it.
  bool Buy(ItemInfo& item, ItemStore& store, PremiumCurrency& gems);
  // Level k (owned) to level k + 1 (unlocked), for level k's price.
  bool Upgrade(ItemInfo& owned, ItemStore& store, PremiumCurrency& gems);
  bool Select(ItemInfo& item, ItemStore& store);
  bool Unselect(ItemInfo& item, ItemStore& store);
  std::int32_t SelectedCount(ItemStore& store);
};

// What a wheel segment hands out: an item, or gems.
struct WheelPrize {
  ItemInfo* item = nullptr;
  std::int32_t gems = 0;
};

// Every item of the game, read from the catalogue file, in three tabs: workers = 0, trains = 1,
// stations = 2. The catalogue owns the items; tabs point at them.
class ItemTabManager {
 public:
  static constexpr std::size_t kWorkers = 0, kTrains = 1, kStations = 2;
  static constexpr std::array<std::string_view, 3> kKinds = {"worker", "train", "station"};
  static constexpr std::int32_t kGemsSegmentPrize = 100;

  std::array<ItemSelectionTab, 3> itemSelectionTabs;

  // The catalogue file's text; none, with an error naming the item or entry at fault, when an
  // entry breaks a rule (a threshold of 0 or less, a kind word missing from its ID, an ID the
  // rule does not lead back from, a repeated ID, more than three levels).
  static std::optional<ItemTabManager> Parse(std::string_view text, std::string* error);
  static std::optional<ItemTabManager> LoadFile(const std::filesystem::path& file, std::string* error);

  ItemTabManager() = default;
  ItemTabManager(ItemTabManager&&) = default;
  ItemTabManager& operator=(ItemTabManager&&) = default;

  void GiveMaxValue(std::int32_t worker, std::int32_t train, std::int32_t station, ItemStore& store);
  bool AnyItemUnlocked(ItemStore& store);
  // A prize: the item becomes owned (on the bench, not selected) even when still locked. Null
  // when the tab has nothing left to win.
  ItemInfo* UnlockRandomItem(std::size_t tabIndex, ItemStore& store);
  // The prize of a wheel segment (0, 3, 6 a worker; 1, 5 a station; 2, 7 a train; 4 gems). A
  // tab with nothing left to win gives back the gems the spin cost. Gems are added to the balance.
  WheelPrize WheelPrizeFor(std::int32_t segment, std::int32_t spinPrice, ItemStore& store);
  ItemInfo* GetItemByID(std::string_view itemID) const;

 private:
  std::vector<std::unique_ptr<ItemInfo>> items_;
};

}  // namespace game
