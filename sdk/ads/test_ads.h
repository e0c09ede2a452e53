#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "sdk/ads/ad_service.h"

namespace engine {
class Text;
}

namespace Plumkin {

// The two labels of the test network's full-screen overlay.
class TestAdsReferences : public engine::Component {
  RB_COMPONENT(TestAdsReferences)

 public:
  engine::Ref<engine::Text> textAdLocationName;
  engine::Ref<engine::Text> textAdTypeName;

  void Fields(engine::FieldVisitor& v) override;
};

// The scene singleton that puts the test network's overlay up and takes it down again. The first
// instance is the one; later ones destroy themselves.
class TestAdsController : public engine::Component {
  RB_COMPONENT(TestAdsController)

 public:
  using CloseCallback = std::function<void(bool completed)>;
  static constexpr const char* OVERLAY_TEMPLATE = "ui/test_ads_overlay";

  static inline engine::Ref<TestAdsController> instance;

  // The overlay's template; it carries a TestAdsReferences.
  std::string testAdsOverlay = OVERLAY_TEMPLATE;
  CloseCallback close_callback;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  void SetCloseCallback(CloseCallback callback) { close_callback = std::move(callback); }
  // False when the overlay cannot be made from its template.
  bool ShowAd(const std::string& ad_type, const std::string& ad_location);
  void CloseAd(bool completed);
  bool IsShowing() const { return static_cast<bool>(overlay_); }

 private:
  engine::Ref<engine::GameObject> overlay_;
};

// The overlay's two buttons: "CloseCompleted" (watched) and "CloseNotCompleted" (skipped).
class TestAdsEvents : public engine::Component {
  RB_COMPONENT(TestAdsEvents)

 public:
  void CloseCompleted();
  void CloseNotCompleted();
  void OnMessage(std::string_view method, std::string_view argument) override;
};

// A network of our own for trying the ad flow in the app itself: every load is ready at once and
// a show is the controller's overlay, closed by its buttons. It has no show-lock failsafe: the
// overlay stays until a button ends it.
class TestAdsWrapper : public AdService {
 public:
  static constexpr const char* CLASS_NAME = "Plumkin.TestAdsWrapper";
  static constexpr std::int32_t TRIES_LIMIT = 5;

  TestAdsWrapper() : AdService(SERVICE_TEST_ADS) {}

  std::int32_t tries_counter = 0;
  bool try_show_ad = false;

  void Init() override;
  bool LoadAd(AdData& ad, const AdPreferences* ad_load_preferences) override;
  bool ShowAd(AdData& ad) override;
  void Update() override;

  void EventAdClosed(bool completed) { AdCompleted(completed); }

  // The network record of the test network, for a configuration that wants it.
  static AppConfigAdNetwork GetAdnetworkParameters();

 private:
  void TryShowAd();
  void ShowOverlay(const std::string& type, const std::string& location);
};

void RegisterTestAdsComponents();

}  // namespace Plumkin
