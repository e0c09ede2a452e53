#include "game/flow/flow_components.h"

#include "engine/core/component_registry.h"
#include "game/flow/game_objective.h"
#include "game/flow/timer.h"

namespace game {

void RegisterFlowComponents() {
  engine::ComponentRegistry::Register<GameObjective>();
  engine::ComponentRegistry::Register<Timer>();
}

}  // namespace game
