#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "sdk/core/sdk_debug.h"

namespace Plumkin {

class AdData;
struct AdLocation;

// One ad slot's row: its title (service, type, attempts, next load) and a button that shows
// its state and, when loaded, shows the ad.
class AdServiceData : public engine::Component {
  RB_COMPONENT(AdServiceData)

 public:
  engine::Ref<engine::GameObject> button_obj;
  engine::Ref<engine::GameObject> title_obj;
  AdData* ad_data = nullptr;  // owned by the coordinator for the whole run
  engine::Ref<engine::Image> button_image;
  engine::Ref<engine::Text> button_text;

  void Init(AdData* ad);
  void Update() override;
  // Shows the loaded slot's ad at the placement "debug_console", so that its events are not
  // counted as a show at one of the app's own placements.
  void ShowAd();
  // The "debug_console" placement of a slot: every number zero. It lives for the whole run, as the
  // service may report events with it after the row is gone.
  static AdLocation* GenerateDebugAdLocation(AdData* ad);

 private:
  void Refresh();
};

// The Ads tab: every slot, the last completed ad and the consent values.
class ContentAds : public engine::Component {
  RB_COMPONENT(ContentAds)

 public:
  engine::Ref<engine::RectTransform> scroll_panel;
  engine::Ref<engine::ScrollRect> scroll_rect;
  engine::Ref<engine::Text> last_ad_info;
  engine::Ref<engine::Text> consent_age_info;
  std::vector<engine::Ref<AdServiceData>> ad_service_data;
  engine::Ref<engine::Text> loading_app_config;
  bool waiting_for_app_config = true;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void UpdateInfo();
};

// The Stats tab: the forced-ad timers and the show counters.
class ContentStats : public engine::Component {
  RB_COMPONENT(ContentStats)

 public:
  engine::Ref<engine::Text> text_forced_ads_timeout;
  engine::Ref<engine::Text> text_forced_ads_branch_end_timeout;
  engine::Ref<engine::Text> text_interstitial_show_counter;
  engine::Ref<engine::Text> text_interstitial_video_show_counter;
  engine::Ref<engine::Text> text_rewarded_show_counter;
  engine::Ref<engine::Text> text_total_ads_shown_counter;

  void Start() override;
  void Update() override;
};

// One service's switch: whether its SDK log rows (and its test mode) are on.
class SDKDebuggingEntry : public engine::Component {
  RB_COMPONENT(SDKDebuggingEntry)

 public:
  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Text> textButton;
  engine::Ref<engine::Button> btn;
  engine::Ref<engine::Image> img;
  std::int32_t filter = 0;
  bool isEnabled = false;

  static std::vector<engine::Ref<SDKDebuggingEntry>>& instances();
  // Whether an entry for this service exists and is on.
  static bool IsShown(std::int32_t filter);

  void Init(std::int32_t service);
  void Toggle();
  void OnDestroy() override;

 private:
  void Show();
};

// Marks an SDK log row with its service, so the service's switch shows or hides it.
class SDKDebuggingLogEntry : public engine::Component {
  RB_COMPONENT(SDKDebuggingLogEntry)

 public:
  std::int32_t filter = 0;

  static std::vector<engine::Ref<SDKDebuggingLogEntry>>& instances();

  void Init(std::int32_t service);
  void OnDestroy() override;
};

// The SDK Debugging tab: one switch per service that registered with the SDK log.
class ContentSDKDebugging : public engine::Component {
  RB_COMPONENT(ContentSDKDebugging)

 public:
  static inline engine::Ref<ContentSDKDebugging> instance;

  engine::Ref<engine::RectTransform> tList;
  engine::Ref<engine::Text> textLoading;
  engine::Ref<engine::ScrollRect> scroll_rect;

  void Init();
  static void InitDebugService(SDKDebug::ServiceName service_name);
  void OnDestroy() override;

 private:
  void AddEntry(SDKDebug::ServiceName service_name);
};

// A tab of plain facts (the configuration, the device) read again whenever it is shown.
class ContentInfo : public engine::Component {
  RB_COMPONENT(ContentInfo)

 public:
  static constexpr double REFRESH_SECONDS = 1.0;

  engine::Ref<engine::Text> text;
  std::function<std::string()> source;

  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
  double refreshIn_ = 0;
};

}  // namespace Plumkin
