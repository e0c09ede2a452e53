/*
 * Does the arithmetic of the level and map cameras on plain numbers, without engine calls.
 * CameraSlide and CameraGlide also advance their own state, scrollVelocity and t, which the caller
 * has to carry from frame to frame.
 */
#include "game/presentation/camera_rules.h"

#include <algorithm>

namespace game {

std::span<const std::string_view> EnumNames(Constraint) {
  static constexpr std::string_view kNames[] = {"Landscape", "Portrait"};
  return kNames;
}

// Landscape with 16 units at aspect 2 gives 4. An aspect of 0 or less takes the Portrait formula,
// which avoids the division.
float FitOrthographicSize(float unitsSize, Constraint constraint, float aspect) {
  if (constraint == Constraint::Portrait || aspect <= 0) return unitsSize * 0.5f;
  return unitsSize * (1 / aspect) * 0.5f;
}

float CameraZoom::Clamp(float size) const { return std::clamp(size, startingSize * 0.5f, startingSize); }

float CameraZoom::Pinch(float size, float touchDelta, float speedTouch0, float speedTouch1) const {
  if (!(speedTouch0 > MIN_PINCH_SPEED && speedTouch1 > MIN_PINCH_SPEED)) return size;
  const bool spreading = touchDelta + VARIANCE_IN_DISTANCE > 1;
  return Clamp(spreading ? size - ZOOM_SPEED : size + ZOOM_SPEED);
}

// Size 5 at ratio 0.5 sees 2.5 to each side, so a background 20 wide allows x from -7.5 to 7.5.
CameraBounds CameraBounds::For(float size, float screenRatio, float backgroundWidth, float backgroundHeight) {
  CameraBounds b;
  b.left = size * screenRatio - backgroundWidth * 0.5f;
  b.right = backgroundWidth * 0.5f - size * screenRatio;
  b.bottom = size - backgroundHeight * 0.5f;
  b.top = backgroundHeight * 0.5f - size;
  return b;
}

// A view wider than the background has left above right; it then stays centred.
float CameraBounds::ClampX(float x) const { return left <= right ? std::clamp(x, left, right) : (left + right) * 0.5f; }
float CameraBounds::ClampY(float y) const { return bottom <= top ? std::clamp(y, bottom, top) : (bottom + top) * 0.5f; }

// The camera moves against the pointer, so the map follows the finger.
float CameraSlide::Drag(float cameraX, float delta) {
  scrollVelocity = (scrollVelocity - delta) * inertiaStrength;
  return Clamp(cameraX - delta);
}

float CameraSlide::Coast(float cameraX) {
  const float x = cameraX + scrollVelocity * kCoastScale;
  scrollVelocity *= inertiaResistance;
  return Clamp(x);
}

// A negative clamp would hand std::clamp reversed limits, which is undefined; x is held at 0
// instead.
float CameraSlide::Clamp(float x) const { return clamp >= 0 ? std::clamp(x, -clamp, clamp) : 0; }

float CameraGlide::Step(float deltaTime) {
  t += speed * deltaTime;
  return startX + (endX - startX) * std::clamp(t, 0.f, 1.f);
}

}  // namespace game
