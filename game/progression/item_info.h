#pragma once

#include <cstdint>
#include <string>

namespace game {

class ItemStore;

enum class itemState : std::int32_t { notLoaded = 0, locked = 1, unlocked = 2, selected = 3, bought = 4 };

// One level of a special item line. The first fields come from the catalogue file; the last
// three are worked out from the saved lists and the statistic and live for the whole run.
struct ItemInfo {
  std::string itemID;  // holds "worker", "station" or "train"
  std::int32_t level = 1;
  std::string itemSprite;
  std::string itemName;
  std::string itemSurname;
  std::string itemDescription;
  std::string toUnlockInfo;
  std::string UnlockID;  // saved key of the lifetime statistic that unlocks the item
  std::int32_t amount = 1;
  std::int32_t priceToUnlock = 0;
  ItemInfo* nextItemLevel = nullptr;  // owned by the catalogue

  itemState currentState = itemState::notLoaded;
  bool notificationShown = false;
  float unlockAmount = 0;

  itemState GetItemState(ItemStore& store);
  void LoadState(ItemStore& store);
  // Records the unlock once the statistic has reached amount.
  void CheckIfUnlocked(ItemStore& store);
  // The ID is not a member of the named list.
  bool ShouldAdd(const ItemStore& store, const std::string& listName) const;
  void RemoveNotificationShown(ItemStore& store);
  std::string GetProgressText(const ItemStore& store) const;
  float GetProgressFill(const ItemStore& store) const;

  bool Owned() const { return currentState == itemState::selected || currentState == itemState::bought; }
};

// The whole number of times a statistic has reached the threshold; the threshold is above 0.
float UnlockAmount(std::int32_t statistic, std::int32_t amount);

// The ID of the level below by the ID rule: a level-3 ID with every "2" made "1", a level-2 ID
// with every "1" removed; empty for level 1.
std::string PreviousLevelID(const std::string& itemID, std::int32_t level);

// Appends an ID to a saved list / removes it (whole members only).
void AddToList(ItemStore& store, const std::string& listName, const std::string& itemID);
void RemoveFromList(ItemStore& store, const std::string& listName, const std::string& itemID);
bool InList(const ItemStore& store, const std::string& listName, const std::string& itemID);

}  // namespace game
