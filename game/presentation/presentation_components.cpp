#include "game/presentation/presentation_components.h"

#include "engine/core/component_registry.h"
#include "game/presentation/sounds_controller.h"
#include "game/presentation/tween_animator.h"

namespace game {

void RegisterPresentationComponents() {
  engine::ComponentRegistry::Register<TweenAnimator>();
  engine::ComponentRegistry::Register<SoundsController>();
}

}  // namespace game
