#include "game/flow/flow_components.h"

#include "engine/core/component_registry.h"
#include "game/flow/game_objective.h"

namespace game {

void RegisterFlowComponents() { engine::ComponentRegistry::Register<GameObjective>(); }

}  // namespace game
