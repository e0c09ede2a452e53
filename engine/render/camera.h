#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// An orthographic camera looking down -z at the xy plane. orthographicSize is half the visible
// height in world units. Screen points are pixels with the origin top-left and y down.
class Camera : public Component {
  RB_COMPONENT(Camera)

 public:
  float orthographicSize = 5;
  Color backgroundColor{0.55f, 0.78f, 0.45f, 1};

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  // The first enabled camera created (the level's camera).
  static Camera* main();

  float aspect() const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Pixels per world unit at the current screen size.
  float PixelsPerUnit() const;
};

}  // namespace engine
