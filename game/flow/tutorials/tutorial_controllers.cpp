/*
 * Registers the lessons' component types with the engine and runs a small component that changes
 * the game's speed.
 */
#include "game/flow/tutorials/tutorial_controllers.h"

#include "engine/core/component_registry.h"
#include "engine/core/time.h"

namespace game {

void temp::Start() { StartRoutine(DoubleSpeed()); }

engine::Routine temp::DoubleSpeed() {
  co_await engine::WaitSeconds(1);
  // The time scale is shared by the whole game, and this component does not set it back.
  engine::Time::timeScale = 2;
}

void RegisterTutorialComponents() {
  engine::ComponentRegistry::Register<Tutorial1Controller>();
  engine::ComponentRegistry::Register<Tutorial2Controller>();
  engine::ComponentRegistry::Register<Tutorial25Controller>();
  engine::ComponentRegistry::Register<Tutorial3Controller>();
  engine::ComponentRegistry::Register<Tutorial4Controller>();
  engine::ComponentRegistry::Register<TutorialDesertController>();
  engine::ComponentRegistry::Register<temp>();
}

}  // namespace game
