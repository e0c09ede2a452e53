#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/mono_singleton.h"
#include "game/presentation/camera_rules.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

// The level map's camera: slid sideways by the finger, coasting after release, clamped to the
// map, and able to glide to the last unlocked level.
class CameraSlideController : public MonoSingleton<CameraSlideController> {
  RB_COMPONENT(CameraSlideController)

 public:
  std::vector<engine::Ref<engine::GameObject>> allLevels;  // the map's level buttons in order
  float inertiaStrength = 1;
  float inertiaResistance = 0.9f;
  float cameraMovementSpeed = 1;  // fraction of the way per second
  float maxXPos = 0;
  engine::Ref<engine::Camera> mainCamera;
  float clamp = 0;
  float scrollVelocity = 0;
  float lastX = 0;
  bool dragging = false;
  bool draggable = true;

  // Whether a level button is open; the level map sets it. Without it no level counts as open.
  std::function<bool(const engine::GameObject&)> levelUnlocked;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;

  void MoveCameraToLevel();
  engine::Routine MoveCameraTowardsObj(engine::Vec3 moveTowards);
  void ClampCameraPos();

 protected:
  void SingletonAwake() override;

 private:
  CameraSlide Slide() const { return {inertiaStrength, inertiaResistance, clamp, scrollVelocity}; }
  float PointerOffsetX() const;
  void SetCameraX(float x);
};

}  // namespace game
