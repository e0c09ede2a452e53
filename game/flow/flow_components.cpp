/*
 * Makes the flow component types, from objectives and the timer to help fingers and the finish
 * screen, known to the engine's component registry in one call, and ends by handing over to the
 * tutorials' own registration function.
 */
#include "game/flow/flow_components.h"

#include "engine/core/component_registry.h"
#include "game/flow/analytics.h"
#include "game/flow/custom_console_buttons.h"
#include "game/flow/finish_canvas.h"
#include "game/flow/game_objective.h"
#include "game/flow/timer.h"
#include "game/flow/tutorial_controller.h"
#include "game/flow/tutorials/tutorial_controllers.h"

namespace game {

void RegisterFlowComponents() {
  // A derived type needs its own entry beside its base, as HelperFingerClick has next to
  // HelperFinger.
  engine::ComponentRegistry::Register<GameObjective>();
  engine::ComponentRegistry::Register<MoneyGatheringObjective>();
  engine::ComponentRegistry::Register<Timer>();
  engine::ComponentRegistry::Register<CustomConsoleButtons>();
  engine::ComponentRegistry::Register<DebugButtons>();
  engine::ComponentRegistry::Register<TutorialController>();
  engine::ComponentRegistry::Register<HelperFinger>();
  engine::ComponentRegistry::Register<HelperFingerClick>();
  engine::ComponentRegistry::Register<FinishCanvas>();
  engine::ComponentRegistry::Register<HomeButton>();
  engine::ComponentRegistry::Register<Analytics>();
  RegisterTutorialComponents();
}

}  // namespace game
