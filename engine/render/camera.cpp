/*
 * Keeps a list of cameras in the order they woke and maps points between world and screen. Awake
 * adds a camera, OnDestroy removes it, and main searches the list for the first enabled one. The
 * point conversions build a new Projection from the current screen size on each call.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"

namespace engine {
namespace {
std::vector<Ref<Camera>>& Cameras() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}
}  // namespace

void Camera::Fields(FieldVisitor& v) {
  RB_FIELD(v, orthographicSize);
  RB_FIELD(v, backgroundColor);
}

void Camera::Awake() { Cameras().push_back(Ref<Camera>(this)); }

void Camera::OnDestroy() {
  // References that have become null are swept out as well.
  std::erase_if(Cameras(), [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

Camera* Camera::main() {
  for (auto& c : Cameras())
    if (c && c->isActiveAndEnabled()) return c.get();
  return nullptr;
}

float Camera::aspect() const { return static_cast<float>(Screen::width) / static_cast<float>(std::max(1, Screen::height)); }

float Camera::PixelsPerUnit() const { return Projection(Screen::width, Screen::height).pixelsPerUnit; }

ScreenProjection Camera::Projection(int width, int height) const {
  // The visible height is twice orthographicSize, so 720 pixels at size 5 give 72 pixels per unit.
  // The lower bound keeps a zero or negative size from dividing by zero or flipping the picture.
  return {transform().position(), static_cast<float>(height) / (2 * std::max(1e-4f, orthographicSize)),
          static_cast<float>(width) / 2.f, static_cast<float>(height) / 2.f};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return Projection(Screen::width, Screen::height).WorldToScreen(world);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return Projection(Screen::width, Screen::height).ScreenToWorld(screen);
}

}  // namespace engine
