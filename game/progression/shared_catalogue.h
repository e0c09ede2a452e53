#pragma once

#include <optional>

#include "game/progression/item_catalogue.h"

namespace game {

// The item catalogue the map's screens share. Items keep their run-time state (badges seen,
// states worked out) for the whole run, so it is read once: from items/items.json beside the
// scenes folder.
class SharedCatalogue {
 public:
  // Null, with the reason logged once, when the file cannot be read.
  static ItemTabManager* Get();
  // Tests hand in their own catalogue; nullopt forgets it.
  static void Install(std::optional<ItemTabManager> catalogue);

 private:
  static std::optional<ItemTabManager>& Slot();
  static bool& Tried();
};

}  // namespace game
