/*
 * Passes app opens and ad milestones to SingularSDK, but only between a successful Init and
 * StopTracking. The static flag initialized gates the event methods, while Update runs a
 * per-object countdown towards the first-open event. AnalyticsHelper decides which ad counts
 * deserve an event of their own.
 */
#include "sdk/analytics/singular_wrapper.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "sdk/analytics/analytics_helper.h"
#include "sdk/analytics/singular_sdk.h"
#include "sdk/core/saved_data.h"
#include "sdk/core/user_tracking.h"

namespace Plumkin {

void SingularWrapper::Update() {
  if (!initialized) return;
  // The timer is tested before it is reduced and must be below zero. With one-second frames it
  // reaches 0 on the fifth update and -1 on the sixth, so the event goes out on the seventh. The
  // flag is static, so another object of this type does not send it again.
  if (!first_open_tracked && SavedData::state().first_run && first_open_timeout < 0) {
    FirstAppOpenEvent();
    first_open_tracked = true;
  } else {
    first_open_timeout -= engine::Time::unscaledDeltaTime;
  }
}

void SingularWrapper::Init(const std::string& key, const std::string& secret) {
  if (initialized || !UserTracking::Allowed()) return;
  if (key.empty() || secret.empty()) {
    SingularSDK::StopAllTracking();
    return;
  }
  // An earlier StopTracking or an empty key may have left the SDK stopped, and it would then drop
  // the session hit below.
  if (SingularSDK::IsAllTrackingStopped()) SingularSDK::ResumeAllTracking();
  SingularSDK::SetCredentials(key, secret);
  // The app is for children: share as little as the service allows.
  SingularSDK::LimitDataSharing(true);
  // Both limits must be in place before InitializeSingularSDK, whose session hit would otherwise
  // read the advertising identifier.
  SingularSDK::TrackingUnder13();
  SingularSDK::SetConversionValueUpdatedHandler([](int value) {
    engine::Log::Info("Singular updated conversion value to " + std::to_string(value));
  });
  SingularSDK::InitializeSingularSDK();
  // Must come before AppOpenEvent, because TrackEvent drops everything until this is set.
  initialized = true;
  engine::Log::Info("Singular initialized");
  AppOpenEvent();
}

void SingularWrapper::StopTracking() {
  SingularSDK::StopAllTracking();
  initialized = false;
}

void SingularWrapper::AppOpenEvent() { TrackEvent("app_open"); }

void SingularWrapper::FirstAppOpenEvent() { TrackEvent("first_open"); }

void SingularWrapper::TrackEvent(const std::string& event) {
  if (!initialized) return;
  SingularSDK::Event(event);
}

void SingularWrapper::TrackAdImpressionEvent(const std::string& ad_network, const std::string& ad_type, int count) {
  if (!initialized) return;
  SingularSDK::Event("ad_finished",
                     {{"ad_network", ad_network}, {"ad_type", ad_type}, {"finished_count", std::to_string(count)}});
  TrackAdImpressionMilestoneEvents(count);
}

void SingularWrapper::TrackAdImpressionMilestoneEvents(int count) {
  if (!initialized || !AnalyticsHelper::IsAdMilestone(count)) return;
  // The count becomes part of the name: if 10 is a milestone, the event is "ad_finished_10".
  SingularSDK::Event("ad_finished_" + std::to_string(count));
}

void SingularWrapper::TrackAdFirst24hImpressions(int days_since_install, int ad_impression_count) {
  // Only day 0 passes, or a negative day count; from day 1 on nothing is sent.
  if (!initialized || days_since_install > 0) return;
  if (!AnalyticsHelper::IsFirstDayMilestone(ad_impression_count)) return;
  SingularSDK::Event("ad_finished_24h_" + std::to_string(ad_impression_count));
}

void SingularWrapper::Reset() {
  // Resets the wrapper's flags only; the SDK's own state and each object's first_open_timeout keep
  // their values.
  initialized = false;
  first_open_tracked = false;
}

}  // namespace Plumkin
