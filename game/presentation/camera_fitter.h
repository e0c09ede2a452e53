#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/presentation/camera_rules.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace game {

class TweenAnimator;

// Sizes the level camera so that UnitsSize world units fill the constrained dimension, zooms in
// with a pinch or the mouse wheel down to half that size, and while zoomed in pans with one
// finger (or the mouse, or a right-drag anywhere) inside bounds taken from the background.
class CameraFitter : public engine::Component {
  RB_COMPONENT(CameraFitter)

 public:
  // Whether the player is picking or dragging workers (the view must not pan then). The level
  // sets it; presentation knows nothing of stations or workers.
  inline static bool (*playerBusy)() = nullptr;

  float UnitsSize = 1;
  Constraint constraint = Constraint::Portrait;
  engine::Ref<engine::Camera> camera;
  bool zoomingAllowed = true;
  engine::Ref<TweenAnimator> animator;  // recentres the view once fully zoomed out; may be none
  engine::Ref<engine::SpriteRenderer> bgSprite;
  bool zoomedIn = false;
  bool moving = false;  // a press on the background is in progress
  float touchDelta = 0;
  engine::Vec2 prevDist, curDist;
  float speedTouch0 = 0, speedTouch1 = 0;
  float leftBound = 0, rightBound = 0, bottomBound = 0, topBound = 0;
  float startingSize = 0;
  engine::Vec2 lastPos;

  // One wheel notch as a wheel axis value, the scale the zoom rule is tuned for.
  static constexpr float kWheelAxisPerNotch = 0.1f;
  static constexpr int kPanButton = 1;  // the right mouse button pans on the desktop

  static inline engine::Ref<CameraFitter> Instance;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  void ComputeResolution();
  void CalculateBounds();
  void AdjustCameraPos();
  // Zooms out until fittingPos world units fit across the view, at `speed` size per second.
  engine::Routine MoveCameraToFittingPos(float fittingPos, float speed);

 private:
  CameraZoom Zoom() const { return {startingSize}; }
  void ZoomStep();
  void PanStep();
  void ApplySize(float size);
  engine::Vec2 PointerWorld(engine::Vec3 screen) const;
  int fittedWidth_ = 0, fittedHeight_ = 0;
  bool grabbed_ = false;  // lastPos holds the point grabbed by the pan under way
};

// Sits on the level's background: a press on it lets the camera pan.
class CameraMoveHelper : public engine::Component {
  RB_COMPONENT(CameraMoveHelper)

 public:
  engine::Ref<CameraFitter> cameraFitter;

  void Fields(engine::FieldVisitor& v) override;
  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const engine::PointerEventData&) override;
  void OnPointerUp(const engine::PointerEventData&) override;
};

}  // namespace game
