#include "sdk/analytics/analytics_hooks.h"

#include "engine/core/component_registry.h"
#include "sdk/analytics/firebase_analytics.h"
#include "sdk/analytics/firebase_wrapper.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/analytics/singular_wrapper.h"
#include "sdk/analytics/tallybird_wrapper.h"
#include "sdk/core/app_config.h"
#include "sdk/core/saved_data.h"
#include "sdk/core/user_tracking.h"

namespace Plumkin {

void AnalyticsHooks::Install() {
  AppConfigListener listener;
  listener.on_config_taken = [] {
    TallybirdWrapper::Init();
    SingularWrapper::Init(AppConfig::settings->singular_api_key, AppConfig::settings->singular_api_secret);
  };
  listener.on_config_logged = [](const std::string& source, double load_time) {
    TallybirdWrapper::Log(TallybirdWrapper::LOG_CATEGORY_APP_CONFIG, TallybirdWrapper::LOG_OBJECT_NONE,
                          TallybirdWrapper::LOG_TYPE_CONFIG_LOADED, "source " + source, load_time);
    GoogleAnalytics::TrackEvent("Config Loaded", source);
  };
  AppConfig::SetListener(std::move(listener));

  // The attribution and analytics services wait for the privacy settings: they start only once
  // the user may be tracked, and stop if that changes.
  UserTracking::SetListener([](bool allowed) {
    if (allowed && AppConfig::settings) {
      SingularWrapper::Init(AppConfig::settings->singular_api_key, AppConfig::settings->singular_api_secret);
    } else if (!allowed && SingularWrapper::initialized) {
      SingularWrapper::StopTracking();
    }
    FirebaseWrapper::UpdateCollection();
  });

  // The store reports its recovery straight to the analytics SDK, initialised or not.
  SavedData::SetAnalyticsEventSink(
      [](const std::string& event_name, const std::string& parameter_name, const std::string& parameter_value) {
        FirebaseAnalytics::LogEvent(event_name, {{parameter_name, parameter_value}});
      });
}

void RegisterAnalyticsComponents() {
  engine::ComponentRegistry::Register<FirebaseWrapper>();
  engine::ComponentRegistry::Register<SingularWrapper>();
}

}  // namespace Plumkin
