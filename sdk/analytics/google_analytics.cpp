/*
 * Builds Measurement Protocol URLs and sends them as GET requests, or holds them until the
 * configuration settles whether this install reports. Init loads or draws the sampling number and
 * enters the initialising state, in which SendData queues URLs containing placeholders. Update
 * ages that queue and, once AppConfig has loaded, calls Decide, which completes and sends the
 * queue or discards it. After that the state alone determines whether TrackEvent and TrackPageview
 * send or return early. Init, Update and the two tracking calls log exceptions derived from
 * std::exception instead of passing them on to the game.
 */
#include "sdk/analytics/google_analytics.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/platform/device_info.h"
#include "engine/platform/web_request.h"
#include "sdk/analytics/analytics_hooks.h"
#include "sdk/core/ab_testing.h"
#include "sdk/core/ab_testing_random.h"
#include "sdk/core/app_config.h"
#include "sdk/core/saved_data.h"
#include "sdk/core/system_utils.h"

namespace Plumkin {
namespace {

using engine::WebRequest;

std::string DefaultEndpoint() {
  const char* endpoint = std::getenv("RB_SDK_GA_ENDPOINT");
  // A variable that is set but empty counts as unset.
  return endpoint && *endpoint ? endpoint : GoogleAnalytics::DEFAULT_ENDPOINT;
}

std::string& Endpoint() {
  // The environment is read on the first call only. The returned reference is also how SetEndpoint
  // and Reset replace the value.
  static std::string endpoint = DefaultEndpoint();
  return endpoint;
}

std::string Escape(std::string_view text) { return WebRequest::EscapeUrl(text); }

std::string PlayerId() { return SavedData::state().player_id.value_or(""); }

std::string Resolution() { return std::to_string(engine::Screen::width) + "x" + std::to_string(engine::Screen::height); }

std::string UserAgent() { return "Plumkin/" + std::to_string(1) + " (Android; " + engine::DeviceInfo::Get().model + ")"; }

bool Reports(std::int32_t state) {
  // Hits are accepted while initialising too, because the decision may still turn out in favour;
  // disabled and skipped installs build no URL at all.
  return state == GoogleAnalytics::STATE_INITIALIZING || state == GoogleAnalytics::STATE_ENABLED;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement that itself contains the pattern
  // cannot loop forever. The pattern must not be empty.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

void GoogleAnalytics::Init() {
  try {
    AnalyticsHooks::Install();
    // The number is kept in the saved data so that an install stays on the same side of an
    // unchanged threshold from run to run.
    if (SavedData::HasKey(GA_TRACK_AMOUNT)) {
      device_track_amount = SavedData::GetDouble(GA_TRACK_AMOUNT, 0);
    } else {
      device_track_amount = SamplingRandom::Value();
      SavedData::SetDouble(GA_TRACK_AMOUNT, device_track_amount);
      engine::Log::Info("Initializing google analytics with track amount " + std::to_string(device_track_amount));
    }
    state = STATE_INITIALIZING;
    session_started = false;
    time_from_last_call = 0;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("GoogleAnalytics.Init failed: ") + error.what());
  }
}

void GoogleAnalytics::Update() {
  try {
    // Queue times are real waiting times, so they run on while the game is paused.
    double deltaTime = engine::Time::unscaledDeltaTime;
    time_from_last_call += deltaTime;
    // The decision is taken once per run: only while still initialising.
    if (state != STATE_INITIALIZING) return;
    if (url_stack) {
      // Frame time is in seconds and queue time in milliseconds, so a 0.5-second frame adds 500.
      // Ageing comes before the configuration check so that the deciding frame's time is counted
      // as well.
      for (URLStackItem& item : *url_stack) item.time += deltaTime * 1000.0;
    }
    if (AppConfig::state != AppConfig::STATE_LOADED || !AppConfig::settings) return;
    // Has to precede Decide, which leaves the initialising state and so ends the only path to this
    // line. The hit does not depend on the sampling result.
    if (SavedData::state().first_run) SendGlobalSessionHit();
    Decide();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("GoogleAnalytics.Update failed: ") + error.what());
  }
}

void GoogleAnalytics::Decide() {
  const AppConfigSettings& settings = *AppConfig::settings;
  // The install is in when its number does not exceed the configured share: 0.25 is in at a
  // setting of 0.3 and skipped at 0.1. An install that is in but has no configured id ends up
  // disabled.
  if (device_track_amount <= settings.ga_track_amount) {
    engine::Log::Info("Google analytics enabled");
    if (!settings.ga_id.empty()) {
      ga_id = settings.ga_id;
      state = STATE_ENABLED;
      if (url_stack) {
        const std::string appVersion = Escape(engine::DeviceInfo::Get().appVersion);
        for (const URLStackItem& item : *url_stack) {
          std::string url = item.url;
          ReplaceAll(url, GA_ID_PLACEHOLDER, Escape(ga_id));
          ReplaceAll(url, APP_VERSION_PLACEHOLDER, appVersion);
          // The queue time goes out in whole milliseconds, rounded down: 1500.7 becomes
          // "&qt=1500".
          url += "&qt=" + std::to_string(static_cast<long long>(std::floor(item.time)));
          CallURL(std::move(url));
        }
      }
    } else {
      state = STATE_DISABLED;
    }
  } else {
    state = STATE_SKIPPED;
  }
  // Dropped on every outcome. SendData refills the queue only while initialising, so it stays
  // empty after the decision.
  url_stack.reset();
}

void GoogleAnalytics::SendGlobalSessionHit() {
  // Dereferenced without a test because Update has already made sure that the settings exist.
  const std::string& globalGaId = AppConfig::settings->global_ga_id;
  if (globalGaId.empty()) return;
  std::string url = URL_BASE() + Escape(globalGaId) + "&ds=app&t=event&cid=" + Escape(PlayerId()) +
                    "&ec=App&ea=Version&el=" + Escape(std::string(ENGINE_LABEL) + "_" + AppConfig::PACKAGE_VERSION) +
                    "&an=" + Escape(SystemUtils::GetBundleID()) + "&sr=" + Resolution();
  // Goes past CallURL, so this hit carries no A/B test fields and leaves time_from_last_call
  // alone.
  WebRequest::Get(std::move(url), HIT_TIMEOUT);
}

void GoogleAnalytics::TrackEvent(std::string_view category, std::optional<std::string_view> action,
                                 std::optional<std::string_view> label, std::int32_t value) {
  try {
    if (!Reports(state)) return;
    std::string params = "ec=" + Escape(category);
    if (action) params += "&ea=" + Escape(*action);
    if (label) params += "&el=" + Escape(*label);
    // Only the sentinel is left out, so 0 and ordinary negative values are sent. Category "FPS"
    // with value 60 and nothing else gives "ec=FPS&ev=60".
    if (value != NO_VALUE) params += "&ev=" + std::to_string(value);
    SendData("event", params);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("GoogleAnalytics.TrackEvent failed: ") + error.what());
  }
}

void GoogleAnalytics::TrackPageview(std::string_view page) {
  try {
    if (!Reports(state)) return;
    // While initialising the version is a placeholder, filled in when the queue is sent.
    std::string version = state == STATE_ENABLED ? Escape(engine::DeviceInfo::Get().appVersion)
                                                 : std::string(APP_VERSION_PLACEHOLDER);
    SendData("screenview", "cd=" + Escape(page) + "&an=app&av=" + version);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("GoogleAnalytics.TrackPageview failed: ") + error.what());
  }
}

void GoogleAnalytics::SendData(std::string_view type, const std::string& params) {
  // Until the decision the id is unknown, so a placeholder stands in for Decide to replace. Player
  // id, user agent and resolution are fixed now, as they are when the hit is made.
  std::string tid = state == STATE_ENABLED ? Escape(ga_id) : std::string(GA_ID_PLACEHOLDER);
  std::string url = URL_BASE() + tid + "&t=" + std::string(type) + "&cid=" + Escape(PlayerId()) + "&" + params +
                    "&ua=" + Escape(UserAgent()) + "&sr=" + Resolution() + "&vp=" + Resolution();
  // Set for a queued hit as well, before it is known whether the hit will ever be sent.
  session_started = true;
  if (state == STATE_ENABLED) {
    CallURL(std::move(url));
  } else if (state == STATE_INITIALIZING) {
    if (!url_stack) url_stack.emplace();
    url_stack->push_back({std::move(url), 0});
  }
}

void GoogleAnalytics::CallURL(std::string url) {
  // Added at sending time, so hits from the queue carry the test assignment in force when Decide
  // runs, not when they were made.
  if (ABTesting::state == ABTesting::STATE_ENABLED) {
    url += "&xid=" + std::to_string(ABTesting::test_id) + "&xvar=" + std::to_string(ABTesting::variant_id);
  }
  WebRequest::Get(std::move(url), HIT_TIMEOUT);
  // Only hits sent through here restart the quiet time that FPSTracker reads; queueing one does
  // not.
  time_from_last_call = 0;
}

std::string GoogleAnalytics::URL_BASE() { return Endpoint() + "?v=1&ds=app&tid="; }

void GoogleAnalytics::SetEndpoint(std::string endpoint) { Endpoint() = std::move(endpoint); }

void GoogleAnalytics::Reset() {
  // Assigned in place because the class's public static references are bound to the members of
  // values_.
  values_ = GoogleAnalyticsState{};
  Endpoint() = DefaultEndpoint();
}

}  // namespace Plumkin
