/*
 * Raycasts the interface at the current mouse position and reports whether anything was hit.
 */
#include "game/core/game_manager.h"

#include "engine/input/event_system.h"
#include "engine/input/input.h"

namespace game {

bool GameManager::IsPointerOverUIObject() {
  engine::PointerEventData pointer;
  const engine::Vec3 at = engine::Input::mousePosition();
  pointer.position = {at.x, at.y};
  return !engine::EventSystem::current().RaycastAll(pointer).empty();
}

}  // namespace game
