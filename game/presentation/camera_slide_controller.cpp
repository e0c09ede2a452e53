/*
 * Moves the map camera, either by pointer drag and coasting in Update or by a glide routine.
 * Update builds a CameraSlide from the fields, lets it drag or coast for one frame and stores its
 * velocity back. Both paths keep x within clamp, which SingletonAwake derives from the view's
 * width.
 */
#include "game/presentation/camera_slide_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/core/game_manager.h"

namespace game {

void CameraSlideController::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, allLevels);
  RB_FIELD(v, inertiaStrength);
  RB_FIELD(v, inertiaResistance);
  RB_FIELD(v, cameraMovementSpeed);
  RB_FIELD(v, maxXPos);
  RB_FIELD(v, mainCamera);
  RB_FIELD(v, clamp);
  RB_FIELD(v, scrollVelocity);
  RB_FIELD(v, lastX);
  RB_FIELD(v, dragging);
  RB_FIELD(v, draggable);
}

void CameraSlideController::SingletonAwake() {
  if (!mainCamera) mainCamera = GetComponent<engine::Camera>();
  // Half the view's width: the camera's middle may come no nearer the map's edge than that.
  const float halfWidth = mainCamera ? mainCamera->orthographicSize * mainCamera->aspect() : 0;
  // With maxXPos 20, size 5 and aspect 0.5, half the width is 2.5 and clamp is 17.5. A view wider
  // than the map makes this negative, and CameraSlide::Clamp then holds x at 0.
  clamp = maxXPos - halfWidth;
}

// Measured from the camera, so the camera's own movement is not mistaken for movement of the
// pointer.
float CameraSlideController::PointerOffsetX() const {
  const engine::Vec3 world = mainCamera->ScreenToWorldPoint(engine::Input::mousePosition());
  return world.x - transform().position().x;
}

void CameraSlideController::SetCameraX(float x) {
  engine::Transform& t = transform();
  const engine::Vec3 at = t.position();
  t.SetPosition({x, at.y, at.z});
}

void CameraSlideController::Update() {
  if (!mainCamera) return;
  if (engine::Input::GetMouseButtonDown(0) && !GameManager::IsPointerOverUIObject()) {
    dragging = true;
    // Recording the offset at the press makes the first frame's delta 0, so the map does not jump
    // to the pointer.
    lastX = PointerOffsetX();
  }
  CameraSlide slide = Slide();
  const float x = transform().position().x;
  if (dragging && draggable) {
    // The release frame still moves.
    if (engine::Input::GetMouseButtonUp(0)) dragging = false;
    const float offset = PointerOffsetX();
    const float delta = offset - lastX;
    lastX = offset;
    SetCameraX(slide.Drag(x, delta));
  } else {
    // A press made while draggable is off is dropped here, so switching it on later does not
    // resume that press.
    dragging = false;
    SetCameraX(slide.Coast(x));
  }
  // The slide is a local copy; without this line the fling would neither build up nor die down.
  scrollVelocity = slide.scrollVelocity;
}

void CameraSlideController::ClampCameraPos() { SetCameraX(Slide().Clamp(transform().position().x)); }

void CameraSlideController::MoveCameraToLevel() {
  // Searching from the end finds the last open level in list order; empty references are skipped.
  for (auto it = allLevels.rbegin(); it != allLevels.rend(); ++it) {
    const engine::GameObject* level = it->get();
    if (level && levelUnlocked && levelUnlocked(*level)) {
      StartRoutine(MoveCameraTowardsObj(level->transform().position()));
      return;
    }
  }
}

engine::Routine CameraSlideController::MoveCameraTowardsObj(engine::Vec3 moveTowards) {
  const engine::Vec3 start = transform().position();
  CameraGlide glide{start.x, moveTowards.x, cameraMovementSpeed};
  const float startY = start.y;
  while (!glide.Done()) {
    // The player took over.
    if (engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0)) co_return;
    const float x = glide.Step(engine::Time::deltaTime);
    engine::Transform& t = transform();
    // The glide ends at y 0, reached along the way as x is.
    const float y = startY + (0 - startY) * std::min(glide.t, 1.f);
    t.SetPosition({x, y, t.position().z});
    // A level near the map's edge may lie past clamp; the camera then waits at the limit while the
    // glide runs out.
    ClampCameraPos();
    co_await engine::NextFrame();
  }
}

}  // namespace game
