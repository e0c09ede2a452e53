/*
 * Fits an orthographic camera to the level, then each frame applies zoom before pan. Pinch and
 * wheel both end in ApplySize, which updates zoomedIn and then the bounds, so PanStep clamps
 * against limits that match the new size. A press on the background arrives through
 * CameraMoveHelper, which only flips the moving flag that PanStep reads.
 */
#include "game/presentation/camera_fitter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/presentation/tween_animator.h"

namespace game {

namespace {

// The casts keep the fraction, so 1080 x 1920 gives 0.5625 and not 0; a height of 0 is raised to 1
// to avoid dividing by it.
float ScreenRatio() { return static_cast<float>(engine::Screen::width) / static_cast<float>(std::max(1, engine::Screen::height)); }

// A finger's speed in pixels per second; a finger reported without elapsed time counts as still.
float FingerSpeed(const engine::Touch& touch) {
  return touch.deltaTime > 0 ? touch.deltaPosition.Length() / touch.deltaTime : 0;
}

}  // namespace

void CameraFitter::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, UnitsSize);
  RB_FIELD(v, constraint);
  RB_FIELD(v, camera);
  RB_FIELD(v, zoomingAllowed);
  RB_FIELD(v, animator);
  RB_FIELD(v, bgSprite);
  RB_FIELD(v, zoomedIn);
  RB_FIELD(v, moving);
  RB_FIELD(v, touchDelta);
  RB_FIELD(v, prevDist);
  RB_FIELD(v, curDist);
  RB_FIELD(v, speedTouch0);
  RB_FIELD(v, speedTouch1);
  RB_FIELD(v, leftBound);
  RB_FIELD(v, rightBound);
  RB_FIELD(v, bottomBound);
  RB_FIELD(v, topBound);
  RB_FIELD(v, startingSize);
  RB_FIELD(v, lastPos);
}

// The camera has to be found before the fit, which does nothing without one.
void CameraFitter::Awake() {
  if (!camera) camera = GetComponent<engine::Camera>();
  Instance = engine::Ref<CameraFitter>(this);
  ComputeResolution();
}

// Puts the view back to fully zoomed out. startingSize is kept because the zoom range and the
// zoomedIn test are both measured from it. The bounds stay as they were, so Update recomputes them
// after calling this.
void CameraFitter::ComputeResolution() {
  if (!camera) return;
  const float size = FitOrthographicSize(UnitsSize, constraint, camera->aspect());
  camera->orthographicSize = size;
  startingSize = size;
  zoomedIn = false;
  fittedWidth_ = engine::Screen::width;
  fittedHeight_ = engine::Screen::height;
}

void CameraFitter::Update() {
  if (!camera) return;
  // A resized window is fitted afresh.
  if (engine::Screen::width != fittedWidth_ || engine::Screen::height != fittedHeight_) {
    ComputeResolution();
    CalculateBounds();
  }
  if (zoomingAllowed) ZoomStep();
  PanStep();
}

void CameraFitter::ZoomStep() {
  if (engine::Input::touchCount() == 2) {
    const engine::Touch t0 = engine::Input::GetTouch(0), t1 = engine::Input::GetTouch(1);
    // Unless both fingers moved this frame, the pinch is skipped and the wheel is read instead.
    if (t0.phase == engine::TouchPhase::Moved && t1.phase == engine::TouchPhase::Moved) {
      curDist = t0.position - t1.position;
      // Taking each finger's delta away gives last frame's distance: fingers now at x 100 and 300
      // that moved by -10 and +10 were 180 apart and are 200 apart now, so touchDelta is 20.
      prevDist = (t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition);
      touchDelta = curDist.Length() - prevDist.Length();
      speedTouch0 = FingerSpeed(t0);
      speedTouch1 = FingerSpeed(t1);
      ApplySize(Zoom().Pinch(camera->orthographicSize, touchDelta, speedTouch0, speedTouch1));
      return;
    }
  }
  const float axis = engine::Input::mouseScrollDelta().y * kWheelAxisPerNotch;
  if (axis != 0) ApplySize(Zoom().Wheel(camera->orthographicSize, axis));
}

// zoomedIn must be set before CalculateBounds, which ends in AdjustCameraPos, where the flag
// decides between cancelling and starting the tween.
void CameraFitter::ApplySize(float size) {
  camera->orthographicSize = size;
  zoomedIn = Zoom().ZoomedIn(size);
  CalculateBounds();
}

void CameraFitter::CalculateBounds() {
  if (!camera) return;
  const float ratio = ScreenRatio();
  // Without a background the fully zoomed-out view is the area to stay on.
  float width = startingSize * 2 * ratio, height = startingSize * 2;
  if (bgSprite) {
    // A mirrored sprite has a negative scale; the absolute value keeps its width and height
    // positive.
    const engine::Vec3 scale = bgSprite->transform().lossyScale();
    width = bgSprite->size.x * std::abs(scale.x);
    height = bgSprite->size.y * std::abs(scale.y);
  }
  const CameraBounds b = CameraBounds::For(camera->orthographicSize, ratio, width, height);
  leftBound = b.left;
  rightBound = b.right;
  bottomBound = b.bottom;
  topBound = b.top;
  AdjustCameraPos();
}

// Pulls the camera back inside fresh bounds, since zooming out near an edge would otherwise show
// what lies past the background. z is left as it was.
void CameraFitter::AdjustCameraPos() {
  const CameraBounds b{leftBound, rightBound, bottomBound, topBound};
  engine::Transform& t = transform();
  const engine::Vec3 at = t.position();
  t.SetPosition({b.ClampX(at.x), b.ClampY(at.y), at.z});
  // While zoomed in, a running tween would work against the pan, so it is cancelled. Fully zoomed
  // out, this can run again on further zoom input, and the check keeps a tween under way from
  // being restarted.
  if (!animator) return;
  if (zoomedIn)
    animator->CancelTween();
  else if (!animator->IsObjectTweening())
    animator->PerformTween(0);
}

engine::Vec2 CameraFitter::PointerWorld(engine::Vec3 screen) const {
  const engine::Vec3 world = camera->ScreenToWorldPoint(screen);
  return {world.x, world.y};
}

// Keeps the grabbed world point under the pointer. lastPos is the point taken when the pan began,
// not last frame's position.
void CameraFitter::PanStep() {
  const int touches = engine::Input::touchCount();
  // A finger, or the mouse held on the background; on the desktop a right-drag pans anywhere.
  const bool press = moving && (touches == 1 || (touches == 0 && engine::Input::GetMouseButton(0)));
  const bool rightDrag = touches == 0 && engine::Input::GetMouseButton(kPanButton);
  if (!zoomedIn || (playerBusy && playerBusy()) || !(press || rightDrag)) {
    // Any interruption lets go of the point, so the next pan grabs a new one and the view does not
    // jump.
    lastPos = {};
    grabbed_ = false;
    return;
  }
  const engine::Vec3 pointer = rightDrag ? engine::Vec3{engine::Input::state().mousePosition().x,
                                                        engine::Input::state().mousePosition().y, 0}
                                         : engine::Input::mousePosition();
  const bool began = rightDrag ? engine::Input::GetMouseButtonDown(kPanButton) : engine::Input::GetMouseButtonDown(0);
  // A flag, not lastPos being (0, 0), says whether a point is held: the world's origin can be grabbed too.
  if (began || !grabbed_) {
    // The grabbing frame only records the point; movement starts with the next frame.
    lastPos = PointerWorld(pointer);
    grabbed_ = true;
    return;
  }
  const engine::Vec2 under = PointerWorld(pointer);
  const CameraBounds b{leftBound, rightBound, bottomBound, topBound};
  engine::Transform& t = transform();
  const engine::Vec3 at = t.position();
  // Grabbed at x 3 with the pointer now over 2 and the camera at 0, the camera goes to 1, which
  // puts 3 under the pointer again.
  t.SetPosition({b.ClampX(lastPos.x - under.x + at.x), b.ClampY(lastPos.y - under.y + at.y), at.z});
}

engine::Routine CameraFitter::MoveCameraToFittingPos(float fittingPos, float speed) {
  if (!camera) co_return;
  const float target = FittingSize(fittingPos, camera->aspect());
  // The camera is tested again on each pass because it may be gone after a wait. A view already at
  // or above the target ends at once, so this never zooms in.
  while (camera && camera->orthographicSize < target) {
    camera->orthographicSize += engine::Time::deltaTime * speed;
    co_await engine::NextFrame();
  }
}

void CameraMoveHelper::Fields(engine::FieldVisitor& v) { RB_FIELD(v, cameraFitter); }

void CameraMoveHelper::OnPointerDown(const engine::PointerEventData&) {
  if (cameraFitter) cameraFitter->moving = true;
}

// Ends a pan by finger or left button; a right-drag does not depend on this flag.
void CameraMoveHelper::OnPointerUp(const engine::PointerEventData&) {
  if (cameraFitter) cameraFitter->moving = false;
}

}  // namespace game
