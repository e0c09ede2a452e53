/*
 * Holds the one catalogue in a static that the first Get fills; a second static remembers the
 * attempt, so a failed read is not repeated.
 */
#include "game/progression/shared_catalogue.h"

#include <string>

#include "engine/core/log.h"
#include "engine/serial/scene_files.h"

namespace game {

std::optional<ItemTabManager>& SharedCatalogue::Slot() {
  static std::optional<ItemTabManager> catalogue;
  return catalogue;
}

bool& SharedCatalogue::Tried() {
  static bool tried = false;
  return tried;
}

ItemTabManager* SharedCatalogue::Get() {
  if (!Slot() && !Tried()) {
    Tried() = true;
    const auto file = engine::SceneFiles::Current().scenesFolder().parent_path() / "items" / "items.json";
    std::string error;
    Slot() = ItemTabManager::LoadFile(file, &error);
    if (!Slot()) engine::Log::Warning("items: " + error);
  }
  // Points into the static itself, so an Install leaves earlier item pointers stale.
  return Slot() ? &*Slot() : nullptr;
}

void SharedCatalogue::Install(std::optional<ItemTabManager> catalogue) {
  Slot() = std::move(catalogue);
  // Lets Get read the file again after nullopt was installed.
  Tried() = false;
}

}  // namespace game
