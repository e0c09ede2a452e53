#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Plumkin {

// A hit waiting for the decision whether this install reports.
struct URLStackItem {
  std::string url;
  double time = 0;  // milliseconds spent in the queue
};

// Everything GoogleAnalytics keeps, in one place so that a test can start from a clean state.
struct GoogleAnalyticsState {
  double time_from_last_call = 0;
  std::int32_t state = 0;  // STATE_DISABLED
  std::string ga_id = "*ga_id*";
  std::optional<std::vector<URLStackItem>> url_stack;
  bool session_started = false;
  double device_track_amount = 0;
};

// Web-analytics hits (Measurement Protocol version 1) sent as GET URLs. Hits made before the
// configuration has loaded are queued; once it has, the install is sampled in (the queue is sent
// with each hit's queue time) or out (the queue is dropped). Class-level, main thread only.
class GoogleAnalytics {
  static inline GoogleAnalyticsState values_{};

 public:
  static constexpr std::int32_t STATE_DISABLED = 0;
  static constexpr std::int32_t STATE_INITIALIZING = 1;
  static constexpr std::int32_t STATE_ENABLED = 2;
  static constexpr std::int32_t STATE_SKIPPED = 3;

  static constexpr const char* GA_TRACK_AMOUNT = "google_analytics_track_amount";
  // Passed as the value of an event that has none.
  static constexpr std::int32_t NO_VALUE = std::numeric_limits<std::int32_t>::min();
  static constexpr const char* GA_ID_PLACEHOLDER = "*ga_id*";
  static constexpr const char* APP_VERSION_PLACEHOLDER = "*app_version*";
  // The engine's name in the global session hit ("<label>_<package version>").
  static constexpr const char* ENGINE_LABEL = "rbengine";
  // The collection endpoint unless $RB_SDK_GA_ENDPOINT or SetEndpoint says otherwise.
  static constexpr const char* DEFAULT_ENDPOINT = "https://collect.analytics.example/collect";
  static constexpr double HIT_TIMEOUT = 30.0;

  static inline double& time_from_last_call = values_.time_from_last_call;
  static inline std::int32_t& state = values_.state;
  static inline std::string& ga_id = values_.ga_id;
  static inline std::optional<std::vector<URLStackItem>>& url_stack = values_.url_stack;
  static inline bool& session_started = values_.session_started;
  static inline double& device_track_amount = values_.device_track_amount;

  // Draws (once per install) or reads the sampling number and starts queueing hits.
  static void Init();
  // Per-frame tick: ages the queue and, once the configuration has loaded, decides once.
  static void Update();

  // An event hit; an absent action or label is left out, and so is NO_VALUE.
  static void TrackEvent(std::string_view category, std::optional<std::string_view> action = std::nullopt,
                         std::optional<std::string_view> label = std::nullopt, std::int32_t value = NO_VALUE);
  static void TrackPageview(std::string_view page);

  // Sends, queues or drops one hit by the state; `_params` are already encoded.
  static void SendData(std::string_view type, const std::string& params);
  // Sends a hit now (with the A/B test when one is assigned), not awaited.
  static void CallURL(std::string url);

  // The endpoint followed by the start of every hit's query ("...?v=1&ds=app&tid=").
  static std::string URL_BASE();
  static void SetEndpoint(std::string endpoint);

  static GoogleAnalyticsState& values() { return values_; }
  // Back to the state before Init, with the default endpoint.
  static void Reset();

 private:
  static void SendGlobalSessionHit();
  static void Decide();
};

}  // namespace Plumkin
