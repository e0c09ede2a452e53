#pragma once

#include "engine/core/component.h"

namespace engine {

// Limits its children to its rectangle: elements wholly outside it are not drawn, and the pointer
// reaches them only inside it (a scroll view's viewport).
class RectMask2D : public Component {
  RB_COMPONENT(RectMask2D)

 public:
  void Awake() override;
};

}  // namespace engine
