#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/ads/ad_data.h"
#include "sdk/ads/ad_location.h"
#include "sdk/core/app_config_data.h"

namespace Plumkin {

// The base of every ad network service. A subclass starts its network in Init, loads slots in
// LoadAd and shows them in ShowAd, and reports what its network says back through the
// non-virtual operations (SetAdLoaded, AdCompleted, TrackEvent, ...). The base keeps the
// show-lock failsafe: a network that never ends a show cannot lock the app.
class AdService {
 public:
  static constexpr std::int32_t STATE_DISABLED = 0;
  static constexpr std::int32_t STATE_ENABLED = 1;
  static constexpr std::int32_t STATE_SHOWING_AD = 2;

  static constexpr std::int32_t SERVICE_CHARTBOOST = 1;
  static constexpr std::int32_t SERVICE_INMOBI = 2;
  static constexpr std::int32_t SERVICE_SUPER_AWESOME = 3;
  static constexpr std::int32_t SERVICE_KIDOZ = 4;
  static constexpr std::int32_t SERVICE_AD_MOB = 5;
  static constexpr std::int32_t SERVICE_APP_LOVIN = 6;
  static constexpr std::int32_t SERVICE_IRONSOURCE = 7;
  static constexpr std::int32_t SERVICE_FYBER = 8;
  static constexpr std::int32_t SERVICE_AERSERV = 9;
  static constexpr std::int32_t SERVICE_AD_COLONY = 10;
  static constexpr std::int32_t SERVICE_HEYZAP = 11;
  static constexpr std::int32_t SERVICE_OGURY = 12;
  static constexpr std::int32_t SERVICE_FLYMOB = 13;
  static constexpr std::int32_t SERVICE_REVMOB = 14;
  static constexpr std::int32_t SERVICE_VUNGLE = 15;
  static constexpr std::int32_t SERVICE_ZYLIX = 16;
  static constexpr std::int32_t SERVICE_PLUMKIN = 17;
  static constexpr std::int32_t SERVICE_POPJAM = 18;
  static constexpr std::int32_t SERVICE_PLAYABLE = 19;
  static constexpr std::int32_t SERVICE_STARTAPP = 20;
  static constexpr std::int32_t SERVICE_HUAWEI = 21;
  // The desktop sandbox network (a stand-in that exists only in this build).
  static constexpr std::int32_t SERVICE_SANDBOX = 99;
  static constexpr std::int32_t SERVICE_TEST_ADS = 100;

  static constexpr const char* EVENT_INITIALIZED = "initialized";
  static constexpr const char* EVENT_REQUEST = "request";
  static constexpr const char* EVENT_LOADED = "load";
  static constexpr const char* EVENT_SHOW = "show";
  static constexpr const char* EVENT_CLICK = "click";
  static constexpr const char* EVENT_FINISHED = "finished";

  static constexpr double AD_FAILED_TIMEOUT_ANDROID = 5.0;
  static constexpr double AD_FAILED_TIMEOUT_IOS = 5.0;

  explicit AdService(std::int32_t service_id);
  virtual ~AdService() = default;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  std::int32_t state = STATE_DISABLED;
  std::string title;
  std::int32_t service_id = 0;
  std::vector<AdData*> ads;  // slots owned by the coordinator
  AdLocation* location_showing = nullptr;
  AdData* ad_showing = nullptr;
  bool ad_started = false;
  bool ad_completed = false;
  double ad_failed_timeout = 0;
  std::int32_t max_interstitial_attempts = -1;
  std::int32_t max_interstitial_video_attempts = -1;
  std::int32_t max_rewarded_video_attempts = -1;
  std::int32_t max_panel_attempts = -1;
  std::int32_t max_banner_attempts = -1;
  bool test_mode = false;
  double ad_show_start = 0;  // wall-clock seconds

  virtual void SetData(const AppConfigAdNetwork& data);
  virtual void LogSDKVersions() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual std::vector<std::string> GetVersions() { return {}; }
  virtual void Init() {}
  virtual bool LoadAd(AdData& /*ad*/, const AdPreferences* /*ad_load_preferences*/) { return true; }
  virtual void HidePanelAd(bool /*show_animation*/) {}
  virtual void HideBannerAd() {}
  // Records the show; subclasses call this first and then hand the ad to their network.
  virtual bool ShowAd(AdData& ad);
  // The failsafe; subclasses call this and may add their own per-frame work.
  virtual void Update();

  // `key` nullopt matches every slot of the type.
  void SetAdLoaded(const std::optional<std::string>& key, const std::string& type);
  void SetAdEmpty(const std::optional<std::string>& key, const std::string& type);
  void SetAdFailedToLoad(const std::optional<std::string>& key, const std::string& type);
  void SetAdShown(const std::optional<std::string>& /*key*/, const std::string& /*type*/) {}
  std::int32_t GetAdState(const std::optional<std::string>& key, const std::string& type) const;
  void AdStarted() { ad_started = true; }
  // Ends a show. It counts as completed when the network says so, or when the ad was on screen
  // longer than the configuration's ad_reward_time.
  void AdCompleted(bool completed);
  bool CanShowAd(const AdData& /*ad*/) const { return state == STATE_ENABLED; }
  void TrackEvent(const std::optional<std::string>& event_type, const AdLocation* location,
                  const std::optional<std::string>& ad_type);
  static void UpdateSessionAdStats(const std::string& event_type, const std::string& ad_type);
  static void LogSdkVersion(const std::string& name, const std::string& version);
  // Told about every finished show that has a title and a slot type (network title, type,
  // completed); the debug console sets it.
  static inline std::function<void(const std::string&, const std::string&, bool)> on_show_finished;
  // Every name/version pair registered so far (for the debug console).
  static std::vector<std::pair<std::string, std::string>>& sdk_versions();

  // The ad tracker address of one event; every outside value is percent-encoded.
  std::string AdTrackerUrl(const std::string& event_type, const AdLocation* location, const std::string& ad_type) const;
  // The event log's object name for this network ("ads_plumkin").
  std::string ObjectName() const;

 protected:
  // The key the slot is loaded and shown with for the current user.
  static const std::string& KeyFor(const AdData& ad);

 private:
  template <class F>
  void ForMatching(const std::optional<std::string>& key, const std::string& type, F&& f);
  void FinishShow(bool completed, double seconds_on_screen);
};

}  // namespace Plumkin
