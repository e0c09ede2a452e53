#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/game_object.h"
#include "sdk/analytics/fps_tracker.h"
#include "sdk/privacy/tracking_permission_prompt.h"

namespace Plumkin {

// The SDK's start-up object: placed in the first scene, it survives every scene load, starts the
// SDK's services in a fixed order, ticks them every frame, saves the store when the app is paused
// or quits, tells the ad coordinator about pause and resume, and shows its "AdOverlay" child while
// an ad is on screen.
class Plumkin : public engine::Component {
  RB_COMPONENT(Plumkin)

 public:
  static constexpr const char* AD_OVERLAY_NAME = "AdOverlay";
  static constexpr const char* PACKAGE_VERSION = "2021-02-25";

  static inline engine::Ref<Plumkin> instance;

  engine::Ref<engine::GameObject> adOverlay;  // the child named AD_OVERLAY_NAME, if any
  FPSTracker fps_tracker;
  TrackingPermissionPrompt tracking_permission;

  void Awake() override;
  void Update() override;
  void OnApplicationQuit() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  void Init();
  void SetOverlay(bool active);
};

// Marks an intro scene; it has no behaviour of its own.
class IntroSceneController : public engine::Component {
  RB_COMPONENT(IntroSceneController)
};

// The start-up components, and the privacy components every game screen may place.
void RegisterStartupComponents();

}  // namespace Plumkin
