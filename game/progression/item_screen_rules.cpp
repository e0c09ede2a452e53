/*
 * Works out what a grid cell, the description panel and the counter should show, as plain values
 * that touch no UI object. Both Of functions start from a look with everything off and switch on
 * what the item's state calls for. For an owned item they also consult nextItemLevel, so an
 * available upgrade is announced on the level the player already has.
 */
#include "game/progression/item_screen_rules.h"

namespace game {
namespace {

// A null item, as when there is no next level, gives no badge.
bool FreshBadge(ItemInfo* item, ItemStore& store, std::initializer_list<itemState> states) {
  if (!item) return false;
  const itemState state = item->GetItemState(store);
  for (itemState wanted : states)
    if (state == wanted) return !item->notificationShown;
  return false;
}

}  // namespace

CellLook CellLook::Of(ItemInfo& item, ItemStore& store) {
  CellLook look;
  switch (item.GetItemState(store)) {
    case itemState::locked:
      look.padlock = true;
      // This level is not owned yet, so only the ones below it count: a level 2 item lights one
      // star.
      look.starsLit = item.level - 1;
      break;
    case itemState::unlocked:
      look.starsLit = item.level - 1;
      look.badge = !item.notificationShown;
      break;
    case itemState::selected:
      look.whiteHighlight = look.imageLit = look.selected = true;
      look.starsLit = item.level;
      look.badge = FreshBadge(item.nextItemLevel, store, {itemState::unlocked});
      break;
    case itemState::bought:
      look.imageLit = true;
      look.starsLit = item.level;
      look.badge =
          !item.notificationShown || FreshBadge(item.nextItemLevel, store, {itemState::bought, itemState::unlocked});
      break;
    case itemState::notLoaded:
      break;
  }
  return look;
}

DescriptionLook DescriptionLook::Of(ItemInfo& item, ItemStore& store) {
  DescriptionLook look;
  const itemState state = item.GetItemState(store);
  // Returns before description and named are set, so a locked item shows only its unlock text and
  // its own progress.
  if (state == itemState::locked) {
    look.unlockText = item.toUnlockInfo;
    look.progress = true;
    look.progressOf = &item;
    return look;
  }
  look.description = item.itemDescription;
  look.named = true;
  if (state == itemState::unlocked) {
    look.buyButton = true;
    return look;
  }
  look.imageLit = true;
  look.selectButton = state == itemState::bought;
  look.unselectButton = state == itemState::selected;
  if (ItemInfo* next = item.nextItemLevel) {
    look.unlockText = next->toUnlockInfo;
    if (next->GetItemState(store) == itemState::unlocked) {
      look.buyButton = true;
    } else {
      // With the next level not yet unlocked, the progress panel measures that level, not the
      // owned one.
      look.progress = true;
      look.progressOf = next;
    }
  }
  return look;
}

std::string CounterText(const std::string& prefix, std::int32_t selected, std::int32_t allowed) {
  return prefix + std::to_string(selected) + "/" + std::to_string(allowed);
}

}  // namespace game
