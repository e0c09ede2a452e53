#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class RectTransform;
}

namespace game {

// The connector line of a drag: it stands where the drag began and stretches to the marker.
class WorkerAssignerHelper : public engine::Component {
  RB_COMPONENT(WorkerAssignerHelper)

 public:
  engine::Ref<engine::RectTransform> target;  // the marker's rectangle
  engine::Vec2 offset{-33, 133};

  // run-time:
  engine::Ref<engine::RectTransform> myRectTransform;  // found at set-up

  static constexpr float kLineWidth = 10.f;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
};

}  // namespace game
