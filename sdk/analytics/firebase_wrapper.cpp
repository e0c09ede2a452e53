/*
 * Lets analytics events through only after the dependency check has passed and while the user may
 * be tracked. Start raises a flag, the next Update lowers it and runs the check, and a good result
 * leads to InitializeFirebase. That sets the static flag which the tracking methods test through
 * MayReport, so callers need no component at hand. Events refused there are dropped, not queued.
 */
#include "sdk/analytics/firebase_wrapper.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "sdk/analytics/analytics_helper.h"
#include "sdk/core/user_tracking.h"

namespace Plumkin {

void FirebaseWrapper::Start() {
  // Only an object without a parent is kept across scene loads here.
  if (gameObject() && !gameObject()->transform().parent()) engine::SceneManager::DontDestroyOnLoad(gameObject());
  engine::Log::Info("Initializing Firebase Analytics");
  // The check finishes in the background; its result is taken up on a later frame.
  dependencyCheckPending_ = true;
}

void FirebaseWrapper::Update() {
  if (!dependencyCheckPending_) return;
  // Lowered before the check, so a failed check is logged once and not repeated every frame.
  dependencyCheckPending_ = false;
  dependency_status = FirebaseAnalytics::CheckDependencies();
  if (dependency_status == DependencyStatus::Available) {
    InitializeFirebase();
  } else {
    engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") + ToString(dependency_status));
  }
}

void FirebaseWrapper::InitializeFirebase() {
  // Set ahead of the early return because app belongs to each component, while the flag below is
  // shared by all of them.
  app = FirebaseApp::DefaultInstance();
  if (firebase_initialized) return;
  // Must come before UpdateCollection, which does nothing while the flag is false.
  firebase_initialized = true;
  UpdateCollection();
  engine::Log::Info("Firebase Analytics initialized");
}

void FirebaseWrapper::UpdateCollection() {
  if (firebase_initialized) FirebaseAnalytics::SetAnalyticsCollectionEnabled(UserTracking::Allowed());
}

namespace {

// Asked anew for every event, so a change of permission takes effect at the next one.
bool MayReport() { return FirebaseWrapper::firebase_initialized && UserTracking::Allowed(); }

}  // namespace

void FirebaseWrapper::TrackGenericEvent(const std::string& name) {
  if (!MayReport()) return;
  FirebaseAnalytics::LogEvent(name);
}

void FirebaseWrapper::TrackAdImpressionEvent(const std::string& ad_network, const std::string& ad_type, int count) {
  if (!MayReport()) return;
  FirebaseAnalytics::LogEvent(
      "ad_finished", {{"ad_network", ad_network}, {"ad_type", ad_type}, {"finished_count", std::to_string(count)}});
  // A count of 20 logs "ad_finished" and then "ad_finished_20"; a count of 21 logs only the first.
  TrackAdImpressionMilestoneEvents(count);
}

void FirebaseWrapper::TrackAdImpressionMilestoneEvents(int count) {
  if (!MayReport() || !AnalyticsHelper::IsAdMilestone(count)) return;
  FirebaseAnalytics::LogEvent("ad_finished_" + std::to_string(count));
}

void FirebaseWrapper::TrackAdImpressionDay(const std::string& day) {
  if (!MayReport()) return;
  FirebaseAnalytics::LogEvent("ad_impression_day", {{"day", day}});
}

void FirebaseWrapper::TrackAdFirst24hImpressions(int days_since_install, int ad_impression_count) {
  // Only day 0 passes. A count of 4 then logs "ad_finished_24h_4", while 5 is not on the list and
  // logs nothing.
  if (!MayReport() || days_since_install > 0) return;
  if (!AnalyticsHelper::IsFirstDayMilestone(ad_impression_count)) return;
  FirebaseAnalytics::LogEvent("ad_finished_24h_" + std::to_string(ad_impression_count));
}

// Leaves the SDK's collection setting and each component's app as they are.
void FirebaseWrapper::Reset() { firebase_initialized = false; }

}  // namespace Plumkin
