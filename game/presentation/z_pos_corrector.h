#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Transform;
}

namespace game {

// Keeps an object's drawing depth in step with its height: z = y / 10, so objects lower on the
// screen are drawn in front. Moving objects are corrected at most every updateInterval seconds,
// and only once they have moved noticeably.
class ZPosCorrector : public engine::Component {
  RB_COMPONENT(ZPosCorrector)

 public:
  float updateInterval = 0.3f;
  bool dynamicObject = false;

  // run-time:
  engine::Transform* myTransform = nullptr;  // the object's own transform
  float timePassed = 0;
  engine::Vec3 myLastPosition{0, 0, 0};

  static constexpr float kMinimumMove = 0.1f;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  void Correct();
};

}  // namespace game
