#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace game {

// Which dimension of the view a level's unit size fills.
enum class Constraint : std::int32_t { Landscape = 0, Portrait = 1 };
std::span<const std::string_view> EnumNames(Constraint);

// Half the visible height that makes `unitsSize` world units fill the constrained dimension;
// aspect is width / height of the view.
float FitOrthographicSize(float unitsSize, Constraint constraint, float aspect);

// The level camera's zoom: between the fitted size (fully out) and half of it (fully in).
struct CameraZoom {
  static constexpr float ZOOM_SPEED = 0.1f;            // size change per pinch frame
  static constexpr float MIN_PINCH_SPEED = 1.0f;       // pixels per second each finger must exceed
  static constexpr float VARIANCE_IN_DISTANCE = 0.5f;  // pixels added to the distance change
  static constexpr float kWheelFactor = -5;            // size change per unit of wheel axis
  static constexpr float kZoomedInMargin = 0.05f;

  float startingSize = 5;

  float Clamp(float size) const;
  // One pinch frame. Fingers that move too slowly change nothing; otherwise a distance change
  // (plus the variance) above one pixel zooms in and anything less, a small spread included,
  // zooms out.
  float Pinch(float size, float touchDelta, float speedTouch0, float speedTouch1) const;
  float Wheel(float size, float axis) const { return Clamp(size + axis * kWheelFactor); }
  bool ZoomedIn(float size) const { return size <= startingSize - kZoomedInMargin; }
};

// Where the level camera may stand so that the view stays on the background (centred on the
// origin, W x H world units) at orthographic size s on a screen of ratio r = width / height.
struct CameraBounds {
  float left = 0, right = 0, bottom = 0, top = 0;

  static CameraBounds For(float size, float screenRatio, float backgroundWidth, float backgroundHeight);
  float ClampX(float x) const;
  float ClampY(float y) const;
};

// The level map's sideways slide: dragged by the finger, coasting with inertia after release,
// clamped to the map.
struct CameraSlide {
  static constexpr float kCoastScale = 0.01f;  // fling velocity to world units per frame

  float inertiaStrength = 1;
  float inertiaResistance = 0.9f;
  float clamp = 0;  // largest allowed distance of the camera x from 0
  float scrollVelocity = 0;

  // One dragged frame: the pointer moved `delta` world units relative to the camera.
  float Drag(float cameraX, float delta);
  // One frame without a drag.
  float Coast(float cameraX);
  float Clamp(float x) const;
};

// The level map's glide to a level: a fraction of the way per second, clamped to the end.
struct CameraGlide {
  float startX = 0, endX = 0;
  float speed = 1;  // fraction of the way per second
  float t = 0;

  // Advances by one frame and returns the new x.
  float Step(float deltaTime);
  bool Done() const { return t >= 1; }
};

// Half the visible height at which `fittingWidth` world units fit across a view of this aspect.
inline float FittingSize(float fittingWidth, float aspect) { return (1 / aspect) * fittingWidth * 0.5f; }

}  // namespace game
