#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/ad_choice.h"
#include "sdk/ads/ad_data.h"
#include "sdk/ads/ad_location.h"
#include "sdk/ads/ad_service.h"

namespace Plumkin {

// Called once, on a later frame than the ShowAd that started the show, with whether the ad
// counts as completed (a reward may be paid).
using OnAdFinished = std::function<void(bool success)>;

// Everything AdServices keeps, in one place so that a test can start from a clean state.
struct AdServicesState {
  std::int32_t state = 0;  // STATE_DISABLED
  std::vector<std::unique_ptr<AdData>> unique_ads;
  // Slots of networks that have no service: no longer loaded, kept only because placements
  // still point at them.
  std::vector<std::unique_ptr<AdData>> dropped_ads;
  std::vector<std::unique_ptr<AdService>> ad_services;
  std::vector<std::unique_ptr<AdLocation>> ad_locations;
  std::map<std::string, std::vector<std::int32_t>> ad_priorities;
  std::optional<AdPreferences> ad_load_preferences;
  AdService* active_service = nullptr;
  ForcedAdTimers timers;
  bool ad_completed = false;
  std::int32_t interstitials_shown = 0;
  std::int32_t interstitial_videos_shown = 0;
  std::int32_t rewarded_videos_shown = 0;
  std::int32_t total_shown = 0;
  bool age_over_kids_protection_limit = false;
  bool consent_to_collect_data = false;
  std::int32_t user_age = 1;
  bool ad_services_initialized = false;
  bool allow_to_change_privacy_settings = false;
  bool is_privacy_settings_collected = false;
  bool is_privacy_init_locked = false;
  double adShowingStateTimer = 0;
  double start_show_ad = 0;  // wall-clock seconds
  OnAdFinished m_onAdFinishedCallback;
};

// Creates an ad network service by its class name ("Plumkin.SandboxAdsWrapper").
class AdServiceRegistry {
 public:
  using Factory = std::function<std::unique_ptr<AdService>()>;
  static void Register(const std::string& class_name, Factory factory);
  // nullptr when no such class is registered.
  static std::unique_ptr<AdService> Create(const std::string& class_name);
  static bool Has(const std::string& class_name);
  // The class name for a configured network id; empty for ids without one.
  static std::string ClassNameForNetwork(std::int32_t ad_network_id);
};

// The one coordinator between the game and the ad networks: reads the configuration, creates the
// network services, keeps every slot loaded in the background and shows one ad at a named
// location when asked. Class-level, main thread only.
class AdServices {
  static inline AdServicesState values_{};

 public:
  static constexpr std::int32_t STATE_DISABLED = 0;
  static constexpr std::int32_t STATE_LOADING_CONFIG = 1;
  static constexpr std::int32_t STATE_WAITING_FOR_PRIVACY_SETTINGS = 2;
  static constexpr std::int32_t STATE_ENABLED = 3;
  static constexpr std::int32_t STATE_SHOWING_AD = 4;

  static constexpr double SHOWING_WATCHDOG = 60.0;

  static constexpr const char* KEY_AGE_OVER_LIMIT = "age_over_kids_protection_limit";
  static constexpr const char* KEY_CONSENT = "gave_consent_to_collect_data";
  static constexpr const char* KEY_AGE = "age_privacy";
  static constexpr const char* KEY_PRIVACY_COLLECTED = "privacy_settings_collected";

  static inline std::int32_t& state = values_.state;
  static inline bool& ad_completed = values_.ad_completed;
  static inline std::int32_t& total_shown = values_.total_shown;
  static inline const bool& age_over_kids_protection_limit = values_.age_over_kids_protection_limit;
  static inline const bool& consent_to_collect_data = values_.consent_to_collect_data;
  static inline const std::int32_t& user_age = values_.user_age;

  static void Init();
  // Per-frame tick.
  static void Update();
  static void OnApllicationPause(bool paused);
  static void ReadAppConfig();
  // Whether ShowAd would find an ad to show at this location now.
  static bool CanShowAd(const AdLocationKeyword& location);
  // Starts one ad; false (and the callback is never called) when nothing could be shown.
  static bool ShowAd(const AdLocationKeyword& location, OnAdFinished callback);
  static void HidePanelAd(bool show_animation);
  static void HideBannerAd();
  static void SetAdLoadPreferences(AdPreferences preferences) { values_.ad_load_preferences = preferences; }
  static std::string GetAdsLog();
  static std::string GetAdsLogForLocation(const std::string& location);

  static void WaitForPrivacySettings(bool lock_privacy_init);
  static void UnlockPrivacyInit() { values_.is_privacy_init_locked = false; }
  static void SetAgeOverKidsProtectionLimit(bool value);
  static void SetDataCollectionConsent(bool value);
  static void SetUserAge(std::int32_t value);
  static void PrivacySettingsCollected();

  // Draws for the weighted pick, in [0, AdChoice::MAX_DRAW]; nullptr: the engine's random numbers.
  static void SetDrawSource(std::function<std::int32_t()> source);

  static AdServicesState& values() { return values_; }
  // Back to the state before Init; the draw source too.
  static void Reset();

 private:
  static std::vector<AdLocation*> ReadyPlacements(const std::string& keyword);
  static void CreateServices();
  static void CreatePlacements();
  static void AttachSlots();
  static void LoadLoop(double frame_time);
  static void FinishShow();
};

}  // namespace Plumkin
