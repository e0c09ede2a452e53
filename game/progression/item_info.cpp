/*
 * Works out an item's state from the saved lists and its unlock statistic, and caches it in the
 * item. GetItemState loads on first use and then answers from the cache, so code that changes a
 * list must also set currentState or reload.
 */
#include "game/progression/item_info.h"

#include <algorithm>

#include "game/progression/item_list.h"
#include "game/progression/item_store.h"

namespace game {

// Divides as integers: 25 with a threshold of 10 gives 2, and 9 gives 0.
float UnlockAmount(std::int32_t statistic, std::int32_t amount) {
  return amount > 0 ? static_cast<float>(statistic / amount) : 0.f;
}

std::string PreviousLevelID(const std::string& itemID, std::int32_t level) {
  std::string id = itemID;
  if (level == 3) {
    std::replace(id.begin(), id.end(), '2', '1');
  } else if (level == 2) {
    std::erase(id, '1');
  } else {
    return {};
  }
  return id;
}

void AddToList(ItemStore& store, const std::string& listName, const std::string& itemID) {
  store.SetString(listName, ItemList::Added(store.GetString(listName), itemID));
}

void RemoveFromList(ItemStore& store, const std::string& listName, const std::string& itemID) {
  store.SetString(listName, ItemList::Removed(store.GetString(listName), itemID));
}

bool InList(const ItemStore& store, const std::string& listName, const std::string& itemID) {
  return ItemList::Contains(store.GetString(listName), itemID);
}

itemState ItemInfo::GetItemState(ItemStore& store) {
  if (currentState == itemState::notLoaded) LoadState(store);
  return currentState;
}

void ItemInfo::CheckIfUnlocked(ItemStore& store) {
  unlockAmount = UnlockAmount(store.GetInt(UnlockID, 0), amount);
  // The list check keeps the ID from being appended, and the event from being tracked, a second
  // time.
  if (unlockAmount >= 1 && ShouldAdd(store, ItemList::kUnlocked)) {
    AddToList(store, ItemList::kUnlocked, itemID);
    store.TrackItemEvent(itemID, "Unlocked");
  }
}

void ItemInfo::LoadState(ItemStore& store) {
  // Runs first so that an unlock reached just now is already in the list read below.
  CheckIfUnlocked(store);
  notificationShown = InList(store, ItemList::kNotificationShown, itemID);
  // The strongest state is tested first, since a selected item is normally in the bought list as
  // well.
  if (InList(store, ItemList::kSelected, itemID))
    currentState = itemState::selected;
  else if (InList(store, ItemList::kBought, itemID))
    currentState = itemState::bought;
  else if (InList(store, ItemList::kUnlocked, itemID))
    currentState = itemState::unlocked;
  else
    currentState = itemState::locked;
}

bool ItemInfo::ShouldAdd(const ItemStore& store, const std::string& listName) const {
  return !InList(store, listName, itemID);
}

void ItemInfo::RemoveNotificationShown(ItemStore& store) {
  RemoveFromList(store, ItemList::kNotificationShown, itemID);
  notificationShown = false;
}

std::string ItemInfo::GetProgressText(const ItemStore& store) const {
  return std::to_string(store.GetInt(UnlockID, 0)) + " / " + std::to_string(amount);
}

float ItemInfo::GetProgressFill(const ItemStore& store) const {
  // Divides as floats, unlike UnlockAmount, so 3 of 4 gives 0.75.
  return amount > 0 ? static_cast<float>(store.GetInt(UnlockID, 0)) / static_cast<float>(amount) : 0.f;
}

}  // namespace game
