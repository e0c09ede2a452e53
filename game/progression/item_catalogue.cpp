/*
 * Reads the special items from JSON and moves them between locked, unlocked, bought and selected.
 * Parse builds the items, sorts them into one tab per kind and links the levels of a line; from
 * then on the tabs work through raw pointers to items the manager owns. A transition changes two
 * places together, the saved lists in the ItemStore and the item's cached currentState, and the
 * two must agree because later checks read the cache. A slot moves up its line as higher levels
 * become owned, so CheckIfFurtherLevelsUnlocked has to run on a fresh catalogue before its slots
 * show the highest owned levels.
 */
#include "game/progression/item_catalogue.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/error.h"
#include "engine/core/random.h"
#include "game/progression/item_list.h"
#include "game/progression/item_store.h"
#include "game/progression/premium_currency.h"

namespace game {

namespace {

// Buy puts an item in both the bought and the selected list, but the state is a single value, so
// either value means owned.
bool IsOwned(ItemInfo* item, ItemStore& store) {
  const itemState state = item->GetItemState(store);
  return state == itemState::selected || state == itemState::bought;
}

// A null item matches no state, so the result of FirstNotOwned or a nextItemLevel can be passed in
// unchecked.
bool IsState(ItemInfo* item, ItemStore& store, itemState wanted) { return item && item->GetItemState(store) == wanted; }

// The level of a slot's line a prize or an unlock looks at: the first one after the owned ones
// (at most two levels on), or null when every level of the line is owned.
ItemInfo* FirstNotOwned(ItemInfo* slot, ItemStore& store) {
  ItemInfo* item = slot;
  // With level 1 owned and level 2 not, the second step returns level 2. Three steps cover a whole
  // line, since Parse accepts at most three levels.
  for (int step = 0; item && step < 3; ++step) {
    if (!IsOwned(item, store)) return item;
    item = item->nextItemLevel;
  }
  return nullptr;
}

}  // namespace

// Drops the cached states and leaves the saved lists alone; the next GetItemState reads those
// lists again.
void ItemSelectionTab::ResetItemState() {
  for (ItemInfo* item : itemInfos) item->currentState = itemState::notLoaded;
}

void ItemSelectionTab::CheckIfFurtherLevelsUnlocked(ItemStore& store) {
  // The states are reloaded first because the slot walk below asks for them. With levels 1 and 2
  // owned and level 3 merely unlocked, the walk stops on level 2; it never moves a slot back.
  for (ItemInfo* item : itemInfos) item->LoadState(store);
  for (ItemInfo*& slot : currentlyUsingItems)
    while (slot->nextItemLevel && IsOwned(slot->nextItemLevel, store)) slot = slot->nextItemLevel;
}

void ItemSelectionTab::CheckIfMaxSelected(ItemStore& store) {
  std::vector<ItemInfo*> selected;
  for (ItemInfo* slot : currentlyUsingItems)
    if (IsState(slot, store, itemState::selected)) selected.push_back(slot);
  // A negative limit counts as 0. With 3 selected and a limit of 2, over is 1 and the first
  // selected slot is dropped; at or below the limit the loop does not run.
  const std::int32_t over = static_cast<std::int32_t>(selected.size()) - std::max(0, maxSelectableAmount);
  for (std::int32_t i = 0; i < over; ++i) {
    // The item leaves the selection only. It stays in the bought list, so the cached state set
    // here is the one a reload would give.
    RemoveFromList(store, ItemList::kSelected, selected[static_cast<std::size_t>(i)]->itemID);
    selected[static_cast<std::size_t>(i)]->currentState = itemState::bought;
  }
}

// Puts the new level into the slot the old one held, which keeps the display order; nothing
// changes when no slot holds oldItem.
void ItemSelectionTab::ItemBought(ItemInfo* boughtItem, ItemInfo* oldItem) {
  std::replace(currentlyUsingItems.begin(), currentlyUsingItems.end(), oldItem, boughtItem);
}

// One slot past locked is enough, and owned slots count too; a tab without slots gives false.
bool ItemSelectionTab::ItemUnlocked(ItemStore& store) {
  return std::any_of(currentlyUsingItems.begin(), currentlyUsingItems.end(),
                     [&](ItemInfo* slot) { return slot->GetItemState(store) != itemState::locked; });
}

std::vector<ItemInfo*> ItemSelectionTab::GetUnlockedItems(ItemStore& store) {
  std::vector<ItemInfo*> candidates;
  for (ItemInfo* slot : currentlyUsingItems) {
    ItemInfo* next = FirstNotOwned(slot, store);
    if (IsState(next, store, itemState::unlocked)) candidates.push_back(next);
  }
  return candidates;
}

ItemInfo* ItemSelectionTab::GetItemClosestToUnlocking(ItemStore& store) {
  ItemInfo* best = nullptr;
  // Starts below 0 so that an item without progress can win. unlockAmount is a whole number, so 3
  // of 10 and 9 of 10 both give 0, and the strict comparison leaves a tie with the earlier slot.
  float bestAmount = -1;
  for (ItemInfo* slot : currentlyUsingItems) {
    ItemInfo* next = FirstNotOwned(slot, store);
    if (!IsState(next, store, itemState::locked)) continue;
    if (next->unlockAmount > bestAmount) {
      best = next;
      bestAmount = next->unlockAmount;
    }
  }
  return best;
}

ItemInfo* ItemSelectionTab::GetRandomUnlockableItem(ItemStore& store) {
  const std::vector<ItemInfo*> unlocked = GetUnlockedItems(store);
  // Locked items come into play only when no unlocked one is available.
  if (unlocked.empty()) return GetItemClosestToUnlocking(store);
  // The result is used as an index as it stands, so Range must leave out its upper bound.
  return unlocked[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(unlocked.size())))];
}

// Searches every level of the tab, including levels that no slot points at.
ItemInfo* ItemSelectionTab::GetItemByID(std::string_view itemID) const {
  const auto found = std::find_if(itemInfos.begin(), itemInfos.end(), [&](ItemInfo* i) { return i->itemID == itemID; });
  return found == itemInfos.end() ? nullptr : *found;
}

std::int32_t ItemSelectionTab::SelectedCount(ItemStore& store) {
  return static_cast<std::int32_t>(std::count_if(currentlyUsingItems.begin(), currentlyUsingItems.end(),
                                                 [&](ItemInfo* slot) { return IsState(slot, store, itemState::selected); }));
}

// The state is checked before the payment, so a locked or already owned item costs nothing. The
// selection limit is not checked here: the new item can be one too many until a trim such as
// CheckIfMaxSelected.
bool ItemSelectionTab::Buy(ItemInfo& item, ItemStore& store, PremiumCurrency& gems) {
  if (item.GetItemState(store) != itemState::unlocked) return false;
  if (!gems.TryPaying(gems.ItemPrice(item.priceToUnlock))) return false;
  // AddToList appends without looking for duplicates; the unlocked check above keeps an owned item
  // from being listed again.
  for (const char* list : {ItemList::kBought, ItemList::kBench, ItemList::kSelected}) AddToList(store, list, item.itemID);
  store.TrackItemEvent(item.itemID, "Bought");
  item.currentState = itemState::selected;
  return true;
}

bool ItemSelectionTab::Upgrade(ItemInfo& owned, ItemStore& store, PremiumCurrency& gems) {
  ItemInfo* next = owned.nextItemLevel;
  // On the last level of a line next is null, IsState answers false, and nothing is paid.
  if (!IsOwned(&owned, store) || !IsState(next, store, itemState::unlocked)) return false;
  if (!gems.TryPaying(gems.ItemPrice(owned.priceToUnlock))) return false;
  // The old level leaves the bench and the selection but stays in the bought list. The new level
  // takes over its slot and becomes selected, even if the old one was only bought.
  RemoveFromList(store, ItemList::kBench, owned.itemID);
  RemoveFromList(store, ItemList::kSelected, owned.itemID);
  owned.currentState = itemState::bought;
  ItemBought(next, &owned);
  for (const char* list : {ItemList::kBought, ItemList::kBench, ItemList::kSelected}) AddToList(store, list, next->itemID);
  store.TrackItemEvent(next->itemID, "Bought");
  next->currentState = itemState::selected;
  return true;
}

bool ItemSelectionTab::Select(ItemInfo& item, ItemStore& store) {
  if (item.GetItemState(store) != itemState::bought || SelectedCount(store) >= maxSelectableAmount) return false;
  AddToList(store, ItemList::kSelected, item.itemID);
  item.currentState = itemState::selected;
  return true;
}

bool ItemSelectionTab::Unselect(ItemInfo& item, ItemStore& store) {
  if (item.GetItemState(store) != itemState::selected) return false;
  RemoveFromList(store, ItemList::kSelected, item.itemID);
  item.currentState = itemState::bought;
  return true;
}

// A lowered limit takes effect at once: surplus selections are removed from the saved list, so
// raising the limit later does not bring them back.
void ItemTabManager::GiveMaxValue(std::int32_t worker, std::int32_t train, std::int32_t station, ItemStore& store) {
  itemSelectionTabs[kWorkers].maxSelectableAmount = worker;
  itemSelectionTabs[kTrains].maxSelectableAmount = train;
  itemSelectionTabs[kStations].maxSelectableAmount = station;
  for (ItemSelectionTab& tab : itemSelectionTabs) tab.CheckIfMaxSelected(store);
}

bool ItemTabManager::AnyItemUnlocked(ItemStore& store) {
  return std::any_of(itemSelectionTabs.begin(), itemSelectionTabs.end(),
                     [&](ItemSelectionTab& tab) { return tab.ItemUnlocked(store); });
}

ItemInfo* ItemTabManager::UnlockRandomItem(std::size_t tabIndex, ItemStore& store) {
  if (tabIndex >= itemSelectionTabs.size()) return nullptr;
  ItemSelectionTab& tab = itemSelectionTabs[tabIndex];
  ItemInfo* item = tab.GetRandomUnlockableItem(store);
  if (!item) return nullptr;
  // The bought list alone makes the item owned. A locked prize is not put in the unlocked list
  // here; that still waits for its statistic.
  AddToList(store, ItemList::kBought, item->itemID);
  if (item->level == 2 || item->level == 3) {
    // The prize replaces the level below, found by the ID rule: "workerA2" at level 3 leads to
    // "workerA1", and "workerA1" at level 2 leads to "workerA".
    const std::string previous = PreviousLevelID(item->itemID, item->level);
    if (ItemInfo* below = tab.GetItemByID(previous); IsState(below, store, itemState::selected))
      RemoveFromList(store, ItemList::kSelected, previous);
    RemoveFromList(store, ItemList::kBench, previous);
  }
  AddToList(store, ItemList::kBench, item->itemID);
  store.TrackItemEvent(item->itemID, "Bought");
  item->currentState = itemState::bought;
  // Clears the seen mark, so the prize counts as new again.
  item->RemoveNotificationShown(store);
  // Has to follow the list changes: it reloads the states from the lists, including that of the
  // replaced level, and moves the slot up to the prize.
  tab.CheckIfFurtherLevelsUnlocked(store);
  return item;
}

WheelPrize ItemTabManager::WheelPrizeFor(std::int32_t segment, std::int32_t spinPrice, ItemStore& store) {
  static constexpr std::array<std::size_t, 8> kTabOfSegment = {kWorkers, kStations, kTrains, kWorkers,
                                                                kWorkers, kStations, kWorkers, kTrains};
  PremiumCurrency gems(store);
  // Brings any segment number into 0 to 7: 9 gives 1, and -1 gives 7.
  const std::int32_t index = ((segment % 8) + 8) % 8;
  // The gem segment returns before the table is read, so the table's entry at index 4 has no
  // effect.
  if (index == 4) {
    gems.Add(kGemsSegmentPrize);
    return {nullptr, kGemsSegmentPrize};
  }
  if (ItemInfo* item = UnlockRandomItem(kTabOfSegment[static_cast<std::size_t>(index)], store)) return {item, 0};
  gems.Add(spinPrice);
  return {nullptr, spinPrice};
}

ItemInfo* ItemTabManager::GetItemByID(std::string_view itemID) const {
  for (const auto& item : items_)
    if (item->itemID == itemID) return item.get();
  return nullptr;
}

std::optional<ItemTabManager> ItemTabManager::LoadFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    engine::SetError(error, file.string() + ": cannot read the item catalogue");
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto catalogue = Parse(text, error);
  // Parse does not know the file, so the path is put in front of its message here; error may be
  // null.
  if (!catalogue)
    if (error) error->insert(0, file.string() + ": ");
  return catalogue;
}

std::optional<ItemTabManager> ItemTabManager::Parse(std::string_view text, std::string* error) {
  // With exceptions turned off, malformed JSON comes back as a discarded value. The order of the
  // tests matters: doc is const, and operator[] on a const object needs the key to exist.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("tabs") || !doc["tabs"].is_array()) {
    engine::SetError(error, "expected a JSON object with a \"tabs\" list");
    return std::nullopt;
  }
  ItemTabManager manager;
  // One set serves the whole file, so an ID cannot be repeated in another tab either.
  std::set<std::string> ids;
  try {
    for (const auto& tabDoc : doc["tabs"]) {
      const std::string kind = tabDoc.at("kind").get<std::string>();
      const auto kindAt = std::find(kKinds.begin(), kKinds.end(), kind);
      if (kindAt == kKinds.end()) {
        engine::SetError(error, "tab kind \"" + kind + "\" is not worker, train or station");
        return std::nullopt;
      }
      // The position in kKinds is the tab index. Two entries of the same kind add their lines to
      // one tab, and the later entry's limit wins.
      ItemSelectionTab& tab = manager.itemSelectionTabs[static_cast<std::size_t>(kindAt - kKinds.begin())];
      tab.maxSelectableAmount = tabDoc.value("maxSelectableAmount", 1);
      for (const auto& lineDoc : tabDoc.at("lines")) {
        if (!lineDoc.is_array() || lineDoc.empty() || lineDoc.size() > 3) {
          engine::SetError(error, "a " + kind + " line must hold one to three levels");
          return std::nullopt;
        }
        ItemInfo* previous = nullptr;
        for (std::size_t level = 1; level <= lineDoc.size(); ++level) {
          const auto& itemDoc = lineDoc[level - 1];
          auto item = std::make_unique<ItemInfo>();
          // A missing or wrongly typed field makes at or get throw, which ends in the catch below;
          // value falls back to its default when the key is absent.
          item->itemID = itemDoc.at("itemID").get<std::string>();
          item->level = static_cast<std::int32_t>(level);
          item->itemSprite = itemDoc.value("itemSprite", "");
          item->itemName = itemDoc.value("itemName", "");
          item->itemSurname = itemDoc.value("itemSurname", "");
          item->itemDescription = itemDoc.value("itemDescription", "");
          item->toUnlockInfo = itemDoc.value("toUnlockInfo", "");
          item->UnlockID = itemDoc.at("UnlockID").get<std::string>();
          item->amount = itemDoc.at("amount").get<std::int32_t>();
          item->priceToUnlock = itemDoc.value("priceToUnlock", 0);
          const std::string& id = item->itemID;
          // UnlockAmount gives 0 for a threshold of 0 or less, so such an item could never be
          // unlocked by its statistic.
          if (item->amount <= 0) {
            engine::SetError(error, "item \"" + id + "\": amount must be above 0, not " + std::to_string(item->amount));
            return std::nullopt;
          }
          if (id.find(kind) == std::string::npos) {
            engine::SetError(error, "item \"" + id + "\": a " + kind + " item's ID must contain \"" + kind + "\"");
            return std::nullopt;
          }
          if (!ids.insert(id).second) {
            engine::SetError(error, "item \"" + id + "\" is listed twice");
            return std::nullopt;
          }
          // UnlockRandomItem finds the level below by its ID and not by a link, so the two must
          // lead to the same item.
          if (previous && PreviousLevelID(id, item->level) != previous->itemID) {
            engine::SetError(error, "item \"" + id + "\": level " + std::to_string(level) + " must lead back to \"" +
                                        previous->itemID + "\" by the ID rule");
            return std::nullopt;
          }
          // The first level of a line opens a slot; later ones hang on the level before. These raw
          // pointers stay valid when items_ grows or the manager is moved, because the items
          // themselves sit on the heap.
          if (previous) previous->nextItemLevel = item.get();
          else tab.currentlyUsingItems.push_back(item.get());
          previous = item.get();
          tab.itemInfos.push_back(item.get());
          manager.items_.push_back(std::move(item));
        }
      }
    }
  } catch (const nlohmann::json::exception& e) {
    engine::SetError(error, std::string("item catalogue: ") + e.what());
    return std::nullopt;
  }
  return manager;
}

}  // namespace game
