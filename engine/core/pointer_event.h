#pragma once

#include "engine/core/math.h"

namespace engine {

class GameObject;

// What a pointer handler learns about the event that reached it.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // screen pixels, origin top-left
  Vec2 pressPosition;  // where the pointer went down
  Vec2 delta;          // movement since the last frame
  Vec3 worldPosition;  // the screen point through the main camera, z = 0
  GameObject* pointerPress = nullptr;  // the object that received the down event, if any
};

}  // namespace engine
