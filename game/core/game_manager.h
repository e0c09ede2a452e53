#pragma once

#include "engine/core/component.h"

namespace game {

// Answers whether the pointer is over the interface (a tap there is not meant for the world).
class GameManager : public engine::Component {
  RB_COMPONENT(GameManager)

 public:
  static bool IsPointerOverUIObject();
};

}  // namespace game
