#pragma once

#include <cstdint>
#include <string>

#include "game/progression/item_info.h"

namespace game {

class ItemStore;

// How a grid cell shows its item: by state, the padlock, the selected highlight, whether the
// picture is lit or a black shape, how many level stars are lit and the new-item badge.
struct CellLook {
  bool padlock = false;
  bool whiteHighlight = false;
  bool imageLit = false;
  std::int32_t starsLit = 0;
  bool badge = false;
  bool selected = false;

  static CellLook Of(ItemInfo& item, ItemStore& store);
};

// Which of the description panel's controls show for an item, and what its texts say.
struct DescriptionLook {
  bool imageLit = false;
  bool buyButton = false;  // buy, or upgrade an owned item to its unlocked next level
  bool selectButton = false;
  bool unselectButton = false;
  bool progress = false;
  const ItemInfo* progressOf = nullptr;  // the item whose statistic the progress panel shows
  std::string description;
  std::string unlockText;
  bool named = false;

  static DescriptionLook Of(ItemInfo& item, ItemStore& store);
};

// "Workers 1/2": the tab's prefix, then selected over allowed.
std::string CounterText(const std::string& prefix, std::int32_t selected, std::int32_t allowed);

}  // namespace game
