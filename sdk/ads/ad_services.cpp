/*
 * Coordinates forced and requested ads across every configured network through one shared values_
 * state and a small state machine. Update drives it each frame: it waits for the configuration,
 * lets ReadAppConfig build services, placements and slots in that order, then keeps slots loaded
 * while enabled. ShowAd picks a ready placement and moves to the showing state, and a later Update
 * notices that the service has stopped showing and runs the callback through FinishShow. The
 * privacy setters work only after WaitForPrivacySettings has succeeded, and that call has to come
 * before Init. Network classes are found through the registry, so their factories must be
 * registered before the configuration is read.
 */
#include "sdk/ads/ad_services.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "sdk/ads/ad_clock.h"
#include "sdk/analytics/tallybird_wrapper.h"
#include "sdk/core/app_config.h"
#include "sdk/core/saved_data.h"
#include "sdk/core/user_tracking.h"

namespace Plumkin {
namespace {

// The map is a function-local static, so it is built on first use and a factory can be registered
// during static initialization of another source file.
std::unordered_map<std::string, AdServiceRegistry::Factory>& Factories() {
  static std::unordered_map<std::string, AdServiceRegistry::Factory> factories;
  return factories;
}

std::function<std::int32_t()>& DrawSource() {
  static std::function<std::int32_t()> source;
  return source;
}

// An injected source is clamped, so a test returning a negative number or one above MAX_DRAW still
// yields a valid draw. Without a source the engine's random numbers are used.
std::int32_t Draw() {
  if (DrawSource()) return std::clamp(DrawSource()(), 0, AdChoice::MAX_DRAW);
  return engine::Random::Range(0, AdChoice::MAX_DRAW + 1);
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

std::string ObjectName(std::int32_t service_id) { return TallybirdWrapper::GetAdNetworkObjectByServiceID(service_id); }

// An override needs both the general override_privacy_comp switch and the specific flag named by
// the member pointer. Settings that are not loaded count as no override.
bool PrivacyOverride(bool AppConfigSettings::*which) {
  return AppConfig::settings && AppConfig::settings->override_privacy_comp && (*AppConfig::settings).*which;
}

// Consent counts as asked for when a consent flow runs, once an answer was saved, or when the
// configuration answers it (always "no").
void DecideTracking(const AdServicesState& values) {
  const bool asked = values.allow_to_change_privacy_settings || SavedData::HasKey(AdServices::KEY_CONSENT) ||
                     PrivacyOverride(&AppConfigSettings::override_data_settings);
  UserTracking::Decide({values.age_over_kids_protection_limit, asked, values.consent_to_collect_data});
}

}  // namespace

// Registering the same name again replaces the earlier factory.
void AdServiceRegistry::Register(const std::string& class_name, Factory factory) {
  Factories()[class_name] = std::move(factory);
}

std::unique_ptr<AdService> AdServiceRegistry::Create(const std::string& class_name) {
  auto it = Factories().find(class_name);
  if (it == Factories().end()) return nullptr;
  std::unique_ptr<AdService> service = it->second();
  // The base cannot make this call from its constructor (the subclass does not exist yet there).
  if (service) service->LogSDKVersions();
  return service;
}

bool AdServiceRegistry::Has(const std::string& class_name) { return Factories().count(class_name) != 0; }

// Builds the registry key from the network id, so 99 becomes "Plumkin.SandboxAdsWrapper". An id
// not in the table, such as SERVICE_VUNGLE, gives an empty string, which CreateServices takes as a
// network to skip.
std::string AdServiceRegistry::ClassNameForNetwork(std::int32_t ad_network_id) {
  static const std::unordered_map<std::int32_t, const char*> kWords{
      {AdService::SERVICE_CHARTBOOST, "Chartboost"}, {AdService::SERVICE_SUPER_AWESOME, "SuperAwesome"},
      {AdService::SERVICE_KIDOZ, "Kidoz"},           {AdService::SERVICE_AD_MOB, "AdMob"},
      {AdService::SERVICE_APP_LOVIN, "ApplovinMax"}, {AdService::SERVICE_IRONSOURCE, "IronSource"},
      {AdService::SERVICE_ZYLIX, "ZylixAds"},        {AdService::SERVICE_PLUMKIN, "Plumkin"},
      {AdService::SERVICE_STARTAPP, "StartApp"},     {AdService::SERVICE_SANDBOX, "SandboxAds"},
      {AdService::SERVICE_TEST_ADS, "TestAds"},
  };
  auto it = kWords.find(ad_network_id);
  if (it == kWords.end()) return {};
  return std::string("Plumkin.") + it->second + "Wrapper";
}

// Restores saved privacy answers and arms the state machine. Keys that were never saved leave the
// current value alone, so the defaults of AdServicesState stand on a first run.
void AdServices::Init() {
  values_.timers = ForcedAdTimers{};
  values_.timers.forced_ads_timeout = 0;
  values_.timers.forced_location_branch_end_timeout = 0;
  if (SavedData::HasKey(KEY_AGE_OVER_LIMIT)) {
    values_.age_over_kids_protection_limit = SavedData::GetInt(KEY_AGE_OVER_LIMIT, 0) > 0;
  }
  if (SavedData::HasKey(KEY_CONSENT)) values_.consent_to_collect_data = SavedData::GetInt(KEY_CONSENT, 0) > 0;
  if (SavedData::HasKey(KEY_AGE)) values_.user_age = SavedData::GetInt(KEY_AGE, 1);
  if (SavedData::HasKey(KEY_PRIVACY_COLLECTED)) {
    values_.is_privacy_settings_collected = SavedData::GetInt(KEY_PRIVACY_COLLECTED, 0) > 0;
  }
  // A wait requested before Init must survive it, otherwise the configuration would be read before
  // the user has answered. WaitForPrivacySettings accepts only STATE_DISABLED, so it would be
  // refused after this line.
  if (state != STATE_WAITING_FOR_PRIVACY_SETTINGS) state = STATE_LOADING_CONFIG;
}

// The order matters: services are ticked before the switch, so a show that a service ends in its
// own Update is finished in the same frame.
void AdServices::Update() {
  const double frameTime = AdClock::FrameTime();
  values_.timers.Tick(frameTime);

  AdService* active = values_.active_service;
  // The volume is written every frame, so a listener volume set elsewhere lasts only until the
  // next tick. It is chosen before the services update, which means sound returns one frame after
  // a show ends.
  engine::AudioListener::volume = active && active->state == AdService::STATE_SHOWING_AD ? 0.f : 1.f;

  if (state != STATE_DISABLED && state != STATE_LOADING_CONFIG) {
    for (auto& service : values_.ad_services) service->Update();
  }

  if (state == STATE_SHOWING_AD) {
    // The first tick of a show only arms the timer and later ticks count it down. With frames of
    // 0.5 seconds, 60 seconds take one arming tick and 120 more. Outside a show the timer is held
    // at 0, so the next show starts with the full time.
    if (values_.adShowingStateTimer <= 0) {
      values_.adShowingStateTimer = SHOWING_WATCHDOG;
    } else {
      values_.adShowingStateTimer -= frameTime;
      if (values_.adShowingStateTimer <= 0) state = STATE_ENABLED;
    }
  } else {
    values_.adShowingStateTimer = 0;
  }

  switch (state) {
    case STATE_LOADING_CONFIG:
      if (AppConfig::state == AppConfig::STATE_LOADED) ReadAppConfig();
      break;
    case STATE_WAITING_FOR_PRIVACY_SETTINGS:
      // Three things must hold here: the configuration has loaded, the answers were collected (now
      // or in an earlier run, through the saved key), and the caller has released the lock it may
      // have asked for.
      if (AppConfig::state == AppConfig::STATE_LOADED && values_.is_privacy_settings_collected &&
          !values_.is_privacy_init_locked) {
        ReadAppConfig();
      }
      break;
    case STATE_ENABLED:
      LoadLoop(frameTime);
      break;
    case STATE_SHOWING_AD:
      if (values_.active_service && values_.active_service->state != AdService::STATE_SHOWING_AD) FinishShow();
      break;
    default: break;
  }
}

// Runs only in STATE_ENABLED, so slot timeouts stand still while an ad is showing.
void AdServices::LoadLoop(double frame_time) {
  for (auto& slot : values_.unique_ads) {
    // One timeout serves two purposes: for a loading slot it is the deadline, for others the pause
    // before the next attempt. A slot with 0.5 left and frames of 0.25 is skipped on the first
    // tick and handled on the second, when it reaches exactly 0.
    slot->preload_timeout -= frame_time;
    if (slot->preload_timeout > 0) continue;
    if (slot->state == AdData::STATE_LOADING) {
      slot->SetFailedToLoad();
    } else if (slot->CanLoadAd() && slot->ad_service) {
      // The catch sits inside the loop, so a network that throws does not keep the remaining slots
      // from loading.
      try {
        // The preferences are optional, and services receive a null pointer until
        // SetAdLoadPreferences has been called.
        slot->ad_service->LoadAd(*slot, values_.ad_load_preferences ? &*values_.ad_load_preferences : nullptr);
      } catch (const std::exception& error) {
        TallybirdWrapper::LogError(TallybirdWrapper::LOG_CATEGORY_ADS, ObjectName(slot->ad_network_id),
                                   TallybirdWrapper::LOG_TYPE_ADS_FAILED_LOAD, error.what());
        engine::Log::Error("Failed to load ad from ad service ID: " + slot->ad_service->title +
                           " with error: " + error.what());
      }
    }
  }
}

// Precondition: active_service is set, which Update checks. All state is put back before the
// callback runs, because the callback may call ShowAd at once and that needs STATE_ENABLED.
void AdServices::FinishShow() {
  AdService& service = *values_.active_service;
  ad_completed = service.ad_completed;
  values_.timers.ResetForcedAdTimeout();
  TallybirdWrapper::Log(TallybirdWrapper::LOG_CATEGORY_ADS, ObjectName(service.service_id),
                        TallybirdWrapper::LOG_TYPE_AD_SHOWN, std::string("completed ") + TrueFalse(ad_completed),
                        AdClock::WallSeconds() - values_.start_show_ad);
  // Cleared before the call, so a callback that starts the next show keeps its own.
  OnAdFinished callback = std::move(values_.m_onAdFinishedCallback);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  values_.m_onAdFinishedCallback = nullptr;
  values_.active_service = nullptr;
  state = STATE_ENABLED;
  if (callback) callback(ad_completed);
}

void AdServices::OnApllicationPause(bool paused) {
  for (auto& service : values_.ad_services) service->OnApplicationPause(paused);
  AdService* active = values_.active_service;
  // Logs a quit only when the app is paused during a show, as the user may not come back to end
  // it.
  if (paused && active && active->state == AdService::STATE_SHOWING_AD) {
    TallybirdWrapper::Log(TallybirdWrapper::LOG_CATEGORY_ADS, ObjectName(active->service_id),
                          TallybirdWrapper::LOG_TYPE_AD_QUIT, "none", 0);
  }
}

// Turns the loaded configuration into services and slots. Privacy values are settled first because
// CreateServices filters networks by them and tracking is decided from them.
void AdServices::ReadAppConfig() {
  // Set before anything else, so from here on the consent and age-limit setters re-decide tracking
  // and WaitForPrivacySettings refuses to start, even if ads turn out to be disabled.
  values_.ad_services_initialized = true;
  // Works on a copy, with default settings when none were loaded.
  const AppConfigSettings settings = AppConfig::settings.value_or(AppConfigSettings{});
  if (settings.override_privacy_comp) {
    if (settings.override_age_settings) {
      values_.age_over_kids_protection_limit = false;
      values_.user_age = 1;
    }
    if (settings.override_data_settings) values_.consent_to_collect_data = false;
  }
  // Consent cannot stand for a user who is not over the age limit: a saved limit flag of 0 with a
  // saved consent of 1 ends as no consent. The direct assignment is needed because the setter
  // returns early when privacy changes are not allowed; when they are, the setter also saves the
  // answer.
  if (!values_.age_over_kids_protection_limit && values_.consent_to_collect_data) {
    values_.consent_to_collect_data = false;
    SetDataCollectionConsent(false);
  }
  engine::Log::Info(std::string("Initializing AdServices with age over ") +
                    TrueFalse(values_.age_over_kids_protection_limit) + ", age " + std::to_string(values_.user_age) +
                    ", data " + TrueFalse(values_.consent_to_collect_data));
  DecideTracking(values_);
  if (!settings.ads_enabled) {
    state = STATE_DISABLED;
    return;
  }
  for (const AppConfigAdPriorities& entry : settings.ad_priorities) values_.ad_priorities[entry.type] = entry.ad_networks;
  // Order is required: AttachSlots matches the slots made by CreatePlacements with the services
  // made by CreateServices.
  CreateServices();
  CreatePlacements();
  AttachSlots();

  // Seeds the forced-ad timeout with the first delay, so a forced ad cannot appear right after
  // start-up; later gaps use next_ad_delay.
  values_.timers.forced_ads_timeout = settings.first_ad_delay;
  values_.timers.next_ad_delay = settings.next_ad_delay;
  values_.timers.forced_location_delay = settings.forced_video_ad_interval;
  values_.timers.forced_location_branch_end_timeout = settings.forced_video_ad_interval;

  // Checked after AttachSlots, so slots whose network has no service no longer count. One service
  // and one attached slot are enough.
  if (!values_.ad_services.empty() && !values_.unique_ads.empty()) {
    engine::Log::Info("AdServices.ReadAppConfig 3");
    state = STATE_ENABLED;
  } else {
    state = STATE_DISABLED;
  }
}

// Creates at most one service per network id. An entry for a network that already has a service
// only gives it new data. Entries that are disabled, unknown or unregistered are skipped, and
// AttachSlots later drops the slots of networks left without a service.
void AdServices::CreateServices() {
  if (!AppConfig::ad_networks) return;
  for (const AppConfigAdNetwork& network : *AppConfig::ad_networks) {
    if (network.settings && !network.settings->enabled) continue;
    auto existing = std::find_if(values_.ad_services.begin(), values_.ad_services.end(),
                                 [&](const auto& s) { return s->service_id == network.ad_network_id; });
    std::unique_ptr<AdService> created;
    AdService* service = existing != values_.ad_services.end() ? existing->get() : nullptr;
    if (!service) {
      const std::string className = AdServiceRegistry::ClassNameForNetwork(network.ad_network_id);
      if (className.empty()) continue;
      created = AdServiceRegistry::Create(className);
      if (!created) continue;
      service = created.get();
    }
    const bool allowNoComp = network.settings && network.settings->allow_no_comp;
    // For a user over the age limit, a network is used only if its settings explicitly set
    // allow_no_comp; missing settings count as no.
    if (values_.age_over_kids_protection_limit && !allowNoComp) continue;
    try {
      service->SetData(network);
      // Init runs only for a new service, and after SetData so it can use the configuration. The
      // service joins the list last, so if either call throws it is destroyed here and never
      // ticked.
      if (created) {
        created->Init();
        values_.ad_services.push_back(std::move(created));
      }
    } catch (const std::exception& error) {
      TallybirdWrapper::LogError(TallybirdWrapper::LOG_CATEGORY_ADS, ObjectName(network.ad_network_id),
                                 TallybirdWrapper::LOG_TYPE_ADS_FAILED_INIT, error.what());
      engine::Log::Error("Failed to add ad service ID: " + network.title + " with error: " + error.what());
    }
  }
}

// Makes one placement for each enabled entry but one slot for each distinct network, key and type.
// Two locations using the same network, key and type therefore give two placements sharing one
// slot, and the ad is loaded once for both.
void AdServices::CreatePlacements() {
  if (!AppConfig::ads) return;
  for (const AppConfigLocation& location : *AppConfig::ads) {
    for (const AppConfigAd& entry : location.ad) {
      if (!entry.enabled) continue;
      auto placement = std::make_unique<AdLocation>();
      placement->keyword = AdLocationKeyword(location.keyword);
      placement->location_id = location.location_id;
      placement->campaign_id = entry.campaign_id;
      placement->ad_id = entry.ad_id;
      placement->fill_rate = entry.fill_rate;
      placement->priority = entry.priority;
      auto slot = std::find_if(values_.unique_ads.begin(), values_.unique_ads.end(), [&](const auto& s) {
        return s->ad_network_id == entry.ad_network_id && s->key == entry.key && s->type == entry.type;
      });
      if (slot != values_.unique_ads.end()) {
        (*slot)->ad_location = placement.get();
        // Placements hold raw pointers to slots. They stay valid when the vector grows, because it
        // stores unique_ptrs and the AdData objects themselves do not move.
        placement->ad = slot->get();
      } else {
        values_.unique_ads.push_back(std::make_unique<AdData>(entry.ad_network_id, entry.key, entry.key_no_comp,
                                                              entry.type, placement.get()));
        placement->ad = values_.unique_ads.back().get();
      }
      values_.ad_locations.push_back(std::move(placement));
    }
  }
}

// Links each slot with its service in both directions. Moving an unmatched slot to dropped_ads
// keeps its address, so placements pointing at it do not dangle.
void AdServices::AttachSlots() {
  auto& slots = values_.unique_ads;
  for (auto it = slots.begin(); it != slots.end();) {
    auto service = std::find_if(values_.ad_services.begin(), values_.ad_services.end(),
                                [&](const auto& s) { return s->service_id == (*it)->ad_network_id; });
    if (service == values_.ad_services.end()) {
      values_.dropped_ads.push_back(std::move(*it));
      // erase already returns the next element, so the iterator must not be advanced again on this
      // path.
      it = slots.erase(it);
      continue;
    }
    (*it)->SetAdService(service->get());
    (*service)->ads.push_back(it->get());
    ++it;
  }
}

// A placement is ready when its slot is loaded and its service is idle and enabled. The result
// keeps configuration order; ShowAd reorders it.
std::vector<AdLocation*> AdServices::ReadyPlacements(const std::string& keyword) {
  std::vector<AdLocation*> ready;
  for (auto& placement : values_.ad_locations) {
    const AdData* slot = placement->ad;
    if (placement->keyword.keyword() == keyword && slot && slot->state == AdData::STATE_LOADED && slot->ad_service &&
        slot->ad_service->state == AdService::STATE_ENABLED) {
      ready.push_back(placement.get());
    }
  }
  return ready;
}

bool AdServices::CanShowAd(const AdLocationKeyword& location) {
  if (state != STATE_ENABLED) return false;
  const std::string& keyword = location.keyword();
  // Forced locations have two extra conditions: their timers must have run out and interstitials
  // must be enabled in loaded settings. Other locations skip both.
  if (AdLocation::IsLocationForced(keyword)) {
    const bool interstitials = AppConfig::settings && AppConfig::settings->interstitial_ads_enabled;
    if (!values_.timers.CanShowForcedAd(keyword) || !interstitials) return false;
  }
  // The full edition of the app shows ads only at soft locations.
  if (AppConfig::bundle_id_postfix == AppConfig::BUNDLE_ID_POSTFIX_FULL && !AdLocation::IsLocationSoft(keyword)) {
    return false;
  }
  return !ReadyPlacements(keyword).empty();
}

// Tries the candidates in order until one service accepts. A refusal or an exception moves on to
// the next, and if none accepts, the state and the callback slot are left untouched.
bool AdServices::ShowAd(const AdLocationKeyword& location, OnAdFinished callback) {
  if (state != STATE_ENABLED || !CanShowAd(location)) return false;
  std::vector<AdLocation*> candidates = ReadyPlacements(location.keyword());
  // The draw is taken only when there is something to choose between, so a single candidate uses
  // up no random number.
  AdChoice::Order(candidates, candidates.size() > 1 ? Draw() : 0, values_.ad_priorities);
  for (AdLocation* placement : candidates) {
    AdData& slot = *placement->ad;
    AdService& service = *slot.ad_service;
    // A shared slot may still point at another placement, so it is set to the one being shown
    // before the service sees it.
    slot.ad_location = placement;
    try {
      if (!service.ShowAd(slot)) continue;
    } catch (const std::exception& error) {
      TallybirdWrapper::LogError(TallybirdWrapper::LOG_CATEGORY_ADS, ObjectName(service.service_id),
                                 TallybirdWrapper::LOG_TYPE_ADS_FAILED_SHOW, error.what());
      engine::Log::Error("Failed to show ad from ad service ID: " + service.title + " with error: " + error.what());
      continue;
    }
    values_.start_show_ad = AdClock::WallSeconds();
    engine::Log::Info("AdServices.ShowAd, service: " + std::to_string(service.service_id) +
                      ", no_comp: " + TrueFalse(values_.age_over_kids_protection_limit) +
                      ", data: " + TrueFalse(values_.consent_to_collect_data));
    values_.active_service = &service;
    if (location == AdLocation::KEYWORD_BRANCH_END) values_.timers.ResetForcedLocationBranchEndTimeout();
    // The outcome of the last show must not stand for this one.
    ad_completed = false;
    // The callback is stored, not called, even if the service ended the show inside its own
    // ShowAd. The next Update finds that service no longer showing and reports it then.
    values_.m_onAdFinishedCallback = std::move(callback);
    state = STATE_SHOWING_AD;
    return true;
  }
  return false;
}

void AdServices::HidePanelAd(bool show_animation) {
  for (auto& service : values_.ad_services) service->HidePanelAd(show_animation);
}

void AdServices::HideBannerAd() {
  for (auto& service : values_.ad_services) service->HideBannerAd();
}

std::string AdServices::GetAdsLog() {
  return GetAdsLogForLocation(AdLocation::KEYWORD_BETWEEN_SCENES.keyword()) +
         GetAdsLogForLocation(AdLocation::KEYWORD_MOVIE_THEATER.keyword());
}

// One line of rich text per placement: "?" while loading, a green "+" when loaded, a red "-" in
// other states. Placements whose slot has no service are left out.
std::string AdServices::GetAdsLogForLocation(const std::string& location) {
  std::string text;
  for (const auto& placement : values_.ad_locations) {
    const AdData* slot = placement->ad;
    if (placement->keyword.keyword() != location || !slot || !slot->ad_service) continue;
    const char* mark = slot->state == AdData::STATE_LOADING  ? "?"
                       : slot->state == AdData::STATE_LOADED ? "<color=green>+</color>"
                                                             : "<color=red>-</color>";
    text += location + ": " + slot->ad_service->title + " " + slot->type + " (<b>" + mark + "</b>)\n";
  }
  return text;
}

void AdServices::WaitForPrivacySettings(bool lock_privacy_init) {
  // Accepted only before Init and before the configuration was read. Success is also the one thing
  // that enables the privacy setters.
  if (values_.ad_services_initialized || state != STATE_DISABLED) {
    engine::Log::Info("AdServices.WaitForPrivacySettings: Failed to initialize.");
    return;
  }
  values_.is_privacy_init_locked = lock_privacy_init;
  values_.allow_to_change_privacy_settings = true;
  state = STATE_WAITING_FOR_PRIVACY_SETTINGS;
  engine::Log::Info("AdServices.WaitForPrivacySettings: Initialized successfully!");
}

// With a configuration override the value in use stays unchanged, but the user's answer is still
// saved. Once services are initialized, tracking is decided again at once.
void AdServices::SetAgeOverKidsProtectionLimit(bool value) {
  if (!values_.allow_to_change_privacy_settings) return;
  if (!PrivacyOverride(&AppConfigSettings::override_age_settings)) values_.age_over_kids_protection_limit = value;
  SavedData::SetInt(KEY_AGE_OVER_LIMIT, value ? 1 : 0);
  if (values_.ad_services_initialized) DecideTracking(values_);
}

void AdServices::SetDataCollectionConsent(bool value) {
  if (!values_.allow_to_change_privacy_settings) return;
  if (!PrivacyOverride(&AppConfigSettings::override_data_settings)) values_.consent_to_collect_data = value;
  SavedData::SetInt(KEY_CONSENT, value ? 1 : 0);
  if (values_.ad_services_initialized) DecideTracking(values_);
}

// Unlike the other two setters it does not re-decide tracking, since that decision uses the
// age-limit flag and not the age itself.
void AdServices::SetUserAge(std::int32_t value) {
  if (!values_.allow_to_change_privacy_settings) return;
  if (!PrivacyOverride(&AppConfigSettings::override_age_settings)) values_.user_age = value;
  SavedData::SetInt(KEY_AGE, value);
}

void AdServices::PrivacySettingsCollected() {
  if (!values_.allow_to_change_privacy_settings) return;
  values_.is_privacy_settings_collected = true;
  SavedData::SetInt(KEY_PRIVACY_COLLECTED, 1);
}

void AdServices::SetDrawSource(std::function<std::int32_t()> source) { DrawSource() = std::move(source); }

void AdServices::Reset() {
  // Assigns into the same object, so the public references such as state and ad_completed stay
  // bound. Answers in SavedData and registered factories are not cleared, so the next Init reads
  // the saved answers again.
  values_ = AdServicesState{};
  DrawSource() = nullptr;
  UserTracking::Reset();
}

}  // namespace Plumkin
