#include "sdk/startup/plumkin.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/device_info.h"
#include "sdk/ads/ad_services.h"
#include "sdk/ads/plumkin_ads.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/core/ab_testing.h"
#include "sdk/core/app_config.h"
#include "sdk/core/saved_data.h"
#include "sdk/core/sdk_debug.h"
#include "sdk/core/system_utils.h"
#include "sdk/privacy/privacy_components.h"

namespace Plumkin {

void Plumkin::Awake() {
  // A second start-up object (the first scene loaded again) leaves the first one in charge.
  if (instance && instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  if (engine::Transform* overlay = transform().Find(AD_OVERLAY_NAME)) adOverlay = overlay->gameObject();
  SetOverlay(false);
  instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  Init();
}

void Plumkin::Init() {
  engine::Log::Info("Bundle ID: " + SystemUtils::GetBundleID() + ", platform: " + engine::DeviceInfo::Get().platform +
                    ", package version: " + PACKAGE_VERSION);
  SavedData::Init();
  AppConfig::Init();
  ABTesting::Init();
  AdServices::Init();
  GoogleAnalytics::Init();
  fps_tracker.Init();
  GoogleAnalytics::TrackPageview("Loader");
  SDKDebug::InitDebugService(SDKDebug::ServiceName::StatsTracker);
}

void Plumkin::Update() {
  if (instance.get() != this) return;
  SavedData::Update();
  AppConfig::Update();
  ABTesting::Update();
  AdServices::Update();
  // Asked at start-up, once the coordinator knows the user is old enough to be asked at all.
  tracking_permission.Update();
  GoogleAnalytics::Update();
  fps_tracker.Update(engine::Time::unscaledDeltaTime);
  SetOverlay(AdServices::state == AdServices::STATE_SHOWING_AD);
}

void Plumkin::SetOverlay(bool active) {
  if (adOverlay && adOverlay->activeSelf() != active) adOverlay->SetActive(active);
}

void Plumkin::OnApplicationQuit() {
  if (instance.get() == this) SavedData::Save();
}

void Plumkin::OnApplicationPause(bool paused) {
  if (instance.get() != this) return;
  // A phone app is usually killed in the background rather than quit, so pausing saves too.
  if (paused) SavedData::Save();
  AdServices::OnApllicationPause(paused);
}

void Plumkin::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void RegisterStartupComponents() {
  engine::ComponentRegistry::Register<Plumkin>();
  engine::ComponentRegistry::Register<IntroSceneController>();
  // The own ad network's facade rides on the start-up object, where the native side calls back.
  engine::ComponentRegistry::Register<PlumkinAds>();
  RegisterPrivacyComponents();
}

}  // namespace Plumkin
