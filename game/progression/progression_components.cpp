#include "game/progression/progression_components.h"

#include "engine/core/component_registry.h"
#include "game/progression/items_manager.h"

namespace game {

void RegisterProgressionComponents() { engine::ComponentRegistry::Register<ItemsManager>(); }

}  // namespace game
