#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// The world-to-pixel mapping of a camera for one frame size. The display list computes it once
// per frame instead of asking the camera for every point.
struct ScreenProjection {
  Vec3 eye;
  float pixelsPerUnit = 1;
  float halfWidth = 0, halfHeight = 0;

  Vec3 WorldToScreen(Vec3 world) const {
    return {(world.x - eye.x) * pixelsPerUnit + halfWidth, halfHeight - (world.y - eye.y) * pixelsPerUnit,
            world.z - eye.z};
  }
  Vec3 ScreenToWorld(Vec3 screen) const {
    return {(screen.x - halfWidth) / pixelsPerUnit + eye.x, (halfHeight - screen.y) / pixelsPerUnit + eye.y, 0};
  }
};

// An orthographic camera facing the xy plane; a smaller z is nearer the viewer. orthographicSize
// is half the visible height in world units. Screen points are pixels with the origin top-left
// and y down.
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
  // The mapping for a frame of width x height pixels (the screen's size in the calls above).
  ScreenProjection Projection(int width, int height) const;
};

}  // namespace engine
