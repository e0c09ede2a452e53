/*
 * Enters the level-world component types in the engine's ComponentRegistry, one explicit Register
 * call per type. Nothing here finds types by itself, so a class that is not listed is not
 * registered by this function.
 */
#include "game/world/world_components.h"

#include "engine/core/component_registry.h"
#include "game/world/advanced_resource_site.h"
#include "game/world/mushroom_station.h"
#include "game/world/player_money.h"
#include "game/world/resource_manager.h"
#include "game/world/resource_site.h"
#include "game/world/shortcut_controller.h"
#include "game/world/special_stations.h"
#include "game/world/star_counter.h"
#include "game/world/station.h"
#include "game/world/station_manager.h"
#include "game/world/station_resource_manager.h"
#include "game/world/station_worker_manager.h"
#include "game/world/water_station.h"

namespace game {

// Each type is a template argument, which is why the header of every listed class is included
// above instead of a forward declaration.
void RegisterWorldComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<ResourceManager>();
  ComponentRegistry::Register<Resource>();
  ComponentRegistry::Register<GameManager>();
  // Registering a base does not stand in for its subclasses: WaterStation derives from Station and
  // still has its own line below.
  ComponentRegistry::Register<Station>();
  ComponentRegistry::Register<StationWorkerManager>();
  ComponentRegistry::Register<StationResourceManager>();
  ComponentRegistry::Register<ResourceSite>();
  ComponentRegistry::Register<AdvancedResourceSite>();
  ComponentRegistry::Register<AdvanceResourceSiteResourceManager>();
  ComponentRegistry::Register<WaterStation>();
  ComponentRegistry::Register<MushroomStation>();
  ComponentRegistry::Register<StationManager>();
  ComponentRegistry::Register<ShortcutController>();
  ComponentRegistry::Register<PlayerMoney>();
  ComponentRegistry::Register<StarCounter>();
  ComponentRegistry::Register<StationSBank>();
  ComponentRegistry::Register<StationSBarracks>();
  ComponentRegistry::Register<StationSMarket>();
  ComponentRegistry::Register<StationSRailroadOffice>();
  ComponentRegistry::Register<StationSToolSupplier>();
}

}  // namespace game
