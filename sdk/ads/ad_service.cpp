/*
 * Holds what the ad networks have in common: configured limits, the state of the current show,
 * load results and event tracking. ShowAd records the start of a show, and the show ends in
 * FinishShow, reached either from AdCompleted or from the countdown in Update. FinishShow decides
 * whether the show counts and tells the listener. Load results reach the slots in the ads list by
 * key and type.
 */
#include "sdk/ads/ad_service.h"

#include "engine/platform/web_request.h"
#include "sdk/ads/ad_clock.h"
#include "sdk/ads/ad_services.h"
#include "sdk/analytics/analytics_helper.h"
#include "sdk/analytics/stats_tracker.h"
#include "sdk/analytics/tallybird_wrapper.h"
#include "sdk/core/app_config.h"

namespace Plumkin {
namespace {

// Keeps characters such as & and = inside a value from splitting the query string.
std::string Escape(std::string_view text) { return engine::WebRequest::EscapeUrl(text); }

}  // namespace

AdService::AdService(std::int32_t serviceId_) : service_id(serviceId_) {}

// AdData copies its cap from here when the service is attached, so slots attached earlier keep
// their old cap until SetMaxAttempts runs again.
void AdService::SetData(const AppConfigAdNetwork& data) {
  title = data.title;
  // A network without a settings block gets the default-constructed settings.
  const AppConfigAdNetworkSettings settings = data.settings.value_or(AppConfigAdNetworkSettings{});
  max_interstitial_attempts = settings.max_interstitial_attempts;
  max_interstitial_video_attempts = settings.max_interstitial_video_attempts;
  max_rewarded_video_attempts = settings.max_rewarded_video_attempts;
  max_panel_attempts = settings.max_panel_attempts;
  max_banner_attempts = settings.max_banner_attempts;
  test_mode = settings.test_mode > 0;
}

bool AdService::ShowAd(AdData& ad) {
  ad_show_start = AdClock::WallSeconds();
  // Only the address is kept, so the ad must outlive the show.
  ad_showing = &ad;
  location_showing = ad.ad_location;
  // A new show starts undecided: the outcome of the previous one must not pay for this one.
  ad_started = false;
  ad_completed = false;
  return true;
}

void AdService::Update() {
  if (state == STATE_ENABLED) {
    // Refilled on every enabled frame, so the countdown begins at full length once the state
    // changes to showing.
    ad_failed_timeout = AD_FAILED_TIMEOUT_ANDROID;
  } else if (state == STATE_SHOWING_AD) {
    ad_failed_timeout -= AdClock::FrameTime();
    // FinishShow puts the state back to enabled, so one silent show is logged and ended once.
    if (ad_failed_timeout <= 0) {
      TallybirdWrapper::LogError(TallybirdWrapper::LOG_CATEGORY_ADS, ObjectName(),
                                 TallybirdWrapper::LOG_TYPE_ADS_REMOVED_SHOW_LOCK, "");
      // The network went silent: nothing says the child saw the ad, so it only counts when the
      // network at least reported it on screen for longer than the reward time.
      FinishShow(false, ad_started ? AdClock::WallSeconds() - ad_show_start : 0.0);
    }
  }
}

// Without a key, every slot of the type matches, so one report from a network can change several
// slots.
template <class F>
void AdService::ForMatching(const std::optional<std::string>& key, const std::string& type, F&& f) {
  for (AdData* ad : ads) {
    if (ad->type == type && (!key || ad->key == *key)) f(*ad);
  }
}

void AdService::SetAdLoaded(const std::optional<std::string>& key, const std::string& type) {
  ForMatching(key, type, [](AdData& ad) {
    // Each slot measures from its own load start, so slots matched together can log different
    // durations.
    const double took = ad.SetLoaded(AdClock::SecondsSinceStart());
    TallybirdWrapper::Log(TallybirdWrapper::LOG_CATEGORY_ADS,
                          TallybirdWrapper::GetAdNetworkObjectByServiceID(ad.ad_network_id),
                          TallybirdWrapper::LOG_TYPE_AD_LOADED, ad.type, took);
  });
}

void AdService::SetAdEmpty(const std::optional<std::string>& key, const std::string& type) {
  ForMatching(key, type, [](AdData& ad) { ad.SetEmpty(); });
}

void AdService::SetAdFailedToLoad(const std::optional<std::string>& key, const std::string& type) {
  ForMatching(key, type, [](AdData& ad) { ad.SetFailedToLoad(); });
}

// The first match decides, even when no key is given and more slots share the type. The -1 for no
// match lies outside the slot states.
std::int32_t AdService::GetAdState(const std::optional<std::string>& key, const std::string& type) const {
  for (const AdData* ad : ads) {
    if (ad->type == type && (!key || ad->key == *key)) return ad->state;
  }
  return -1;
}

void AdService::AdCompleted(bool completed) { FinishShow(completed, AdClock::WallSeconds() - ad_show_start); }

void AdService::FinishShow(bool completed, double seconds_on_screen) {
  // Released before the listener runs, so the listener already finds the service enabled.
  state = STATE_ENABLED;
  const double rewardTime = AppConfig::settings ? AppConfig::settings->ad_reward_time : 0.0;
  // Long enough on screen counts even without a completion report: with a reward time of 20,
  // closing after 25 seconds counts and after exactly 20 does not. Without settings the limit is
  // 0, so any positive duration counts.
  ad_completed = completed || seconds_on_screen > rewardTime;
  if (on_show_finished && !title.empty() && ad_showing && !ad_showing->type.empty()) {
    on_show_finished(title, ad_showing->type, ad_completed);
  }
}

void AdService::UpdateSessionAdStats(const std::string& event_type, const std::string& ad_type) {
  if (event_type != EVENT_SHOW) return;
  AdServicesState& coordinator = AdServices::values();
  if (ad_type == AdData::TYPE_INTERSTITIAL) {
    ++coordinator.interstitials_shown;
  } else if (ad_type == AdData::TYPE_INTERSTITIAL_VIDEO) {
    ++coordinator.interstitial_videos_shown;
  } else if (ad_type == AdData::TYPE_VIDEO) {
    ++coordinator.rewarded_videos_shown;
  } else {
    // Other ad types leave before the total, so each addition to it is matched by one in a counter
    // above.
    return;
  }
  ++coordinator.total_shown;
}

void AdService::TrackEvent(const std::optional<std::string>& event_type, const AdLocation* location,
                           const std::optional<std::string>& ad_type) {
  if (!event_type || !ad_type || title.empty()) return;
  // Request events are sent only when the settings exist and switch them on; other events do not
  // need that switch.
  if (*event_type == EVENT_REQUEST && !(AppConfig::settings && AppConfig::settings->ad_requests_tracker_enabled)) {
    return;
  }
  // The counters move before the address is built, because AdTrackerUrl reads total_shown for a
  // show event.
  UpdateSessionAdStats(*event_type, *ad_type);
  AnalyticsHelper::TrackAdImpressions(title, *event_type, location ? location->keyword.keyword() : "", *ad_type);
  StatsTracker::CallUrl(AdTrackerUrl(*event_type, location, *ad_type));
}

std::string AdService::AdTrackerUrl(const std::string& event_type, const AdLocation* location,
                                    const std::string& ad_type) const {
  const std::string link = AppConfig::settings ? AppConfig::settings->ad_tracker_link : "";
  std::string url = link + "?action=" + Escape(event_type) + "&ad_network=" + Escape(title) +
                    "&ad_type=" + Escape(ad_type);
  if (event_type == EVENT_SHOW) {
    // A shown banner or panel reports 0, as those types are not part of the session count.
    const bool counted = ad_type == AdData::TYPE_VIDEO || ad_type == AdData::TYPE_INTERSTITIAL_VIDEO ||
                         ad_type == AdData::TYPE_INTERSTITIAL;
    url += "&ad_count=" + std::to_string(counted ? AdServices::total_shown : 0);
  }
  if (location) {
    url += "&ad_id=" + std::to_string(location->ad_id);
    // A location can lack a slot; the parameter is then sent with an empty value.
    url += "&ad_key=" + Escape(location->ad ? location->ad->key : "");
    url += "&ad_location=" + Escape(location->keyword.keyword());
    url += "&ad_campaign_id=" + std::to_string(location->campaign_id);
  }
  return url;
}

std::string AdService::ObjectName() const { return TallybirdWrapper::GetAdNetworkObjectByServiceID(service_id); }

void AdService::LogSdkVersion(const std::string& name, const std::string& version) {
  sdk_versions().emplace_back(name, version);
}

// One list shared by all services, created on first use.
std::vector<std::pair<std::string, std::string>>& AdService::sdk_versions() {
  static std::vector<std::pair<std::string, std::string>> versions;
  return versions;
}

// The age flag is read on each call, so a change takes effect at the next one. The result refers
// into the ad and lives only as long as it does.
const std::string& AdService::KeyFor(const AdData& ad) {
  return AdServices::age_over_kids_protection_limit ? ad.key_no_comp : ad.key;
}

}  // namespace Plumkin
