/*
 * Enters the component types of the level map, the gem screens and the item screen in the engine's
 * registry, one call for each type. A component added to these screens needs its own call here
 * before a scene file can name it.
 */
#include "game/progression/progression_components.h"

#include "engine/core/component_registry.h"
#include "game/progression/cost_refusal.h"
#include "game/progression/intro_canvas.h"
#include "game/progression/item_screen.h"
#include "game/progression/items_manager.h"
#include "game/progression/level.h"
#include "game/progression/level_selection.h"
#include "game/progression/levels_unlock_button.h"
#include "game/progression/lucky_wheel.h"
#include "game/progression/pc_counter.h"
#include "game/progression/shop_manager.h"
#include "game/progression/update_level_fixer.h"

namespace game {

void RegisterProgressionComponents() {
  engine::ComponentRegistry::Register<ItemsManager>();
  // The level map.
  engine::ComponentRegistry::Register<Level>();
  engine::ComponentRegistry::Register<LevelsUnlockButton>();
  // Declared beside the star gate in levels_unlock_button.h, which is why it has no include of its
  // own.
  engine::ComponentRegistry::Register<BuyLevelButton>();
  engine::ComponentRegistry::Register<CostRefusal>();
  engine::ComponentRegistry::Register<UpdateLevelFixer>();
  engine::ComponentRegistry::Register<StartedGameCheck>();
  engine::ComponentRegistry::Register<IntroCanvas>();
  engine::ComponentRegistry::Register<LevelSelection>();
  // Comes from level_selection.h; its LoadScene passes straight on to the one in LevelSelection.
  engine::ComponentRegistry::Register<SceneChooserCanvas>();
  // Gems.
  engine::ComponentRegistry::Register<PCCounter>();
  engine::ComponentRegistry::Register<ShopManager>();
  engine::ComponentRegistry::Register<LuckyWheel>();
  // The item screen.
  engine::ComponentRegistry::Register<ItemSelectionCanvas>();
  engine::ComponentRegistry::Register<ItemSelector>();
  engine::ComponentRegistry::Register<ItemDescription>();
}

}  // namespace game
