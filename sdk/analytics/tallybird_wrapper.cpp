/*
 * Sends analytics events as single GET requests, but only from installs drawn into a sample and
 * only up to a cap. Init needs a loaded configuration: it copies the address and the cap and
 * decides the sample, and until it has succeeded once LogEvent returns at once. Log and LogError
 * both end in LogEvent, which checks that shared state, counts the event and sends it. Standard
 * exceptions end up in the app log, so a failure here does not reach the caller.
 */
#include "sdk/analytics/tallybird_wrapper.h"

#include <charconv>
#include <iterator>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/platform/device_info.h"
#include "engine/platform/web_request.h"
#include "sdk/core/ab_testing_random.h"
#include "sdk/core/app_config.h"
#include "sdk/core/saved_data.h"
#include "sdk/core/system_utils.h"

namespace Plumkin {
namespace {

std::string Escape(std::string_view text) { return engine::WebRequest::EscapeUrl(text); }

// Two decimals with a "." whatever the process locale ("12.50").
std::string TwoDecimals(double value) {
  char buffer[64];
  auto [end, error] = engine::ToCharsFixed(buffer, buffer + sizeof buffer, value, 2);
  if (error != std::errc()) return "0.00";
  return std::string(buffer, end);
}

}  // namespace

void TallybirdWrapper::Init() {
  try {
    if (!AppConfig::settings) return;
    const AppConfigSettings& settings = *AppConfig::settings;
    logging_url = settings.tallybird_url;
    max_events_per_session = settings.tallybird_max_events;
    double trackAmount = 0;
    // The draw is made once and saved, so an install keeps its number between runs. With a saved
    // 0.03, a share of 0.05 enables logging and a share of 0.02 does not; raising the share keeps
    // the installs that were already in.
    if (SavedData::HasKey(TALLYBIRD_TRACK_AMOUNT)) {
      trackAmount = SavedData::GetDouble(TALLYBIRD_TRACK_AMOUNT, 0);
    } else {
      trackAmount = SamplingRandom::Value();
      SavedData::SetDouble(TALLYBIRD_TRACK_AMOUNT, trackAmount);
      engine::Log::Info("Initializing tallybird with track amount " + std::to_string(trackAmount));
    }
    enabled = trackAmount <= settings.tallybird_init_amount && settings.tallybird_enabled;
    // Set last, so a first Init that throws leaves LogEvent switched off.
    initialized = true;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("TallybirdWrapper.Init failed: ") + error.what());
  }
}

void TallybirdWrapper::Log(const std::string& category, const std::string& object, const std::string& type,
                           const std::string& message, double value) {
  // Dropped before LogEvent, so these events do not use up the cap.
  if (type == LOG_TYPE_AD_LOADED) return;
  LogEvent(category, object, type, message, value);
}

void TallybirdWrapper::LogError(const std::string& category, const std::string& object, const std::string& type,
                                const std::string& message) {
  LogEvent(category, object, type, message, 0);
}

void TallybirdWrapper::LogEvent(const std::string& category, const std::string& object, const std::string& type,
                                const std::string& message, double value) {
  try {
    // With a cap of 2 the counter passes at 0 and 1 and stops the third event. It goes up before
    // the URL is built, so an event that throws later still counts.
    if (!enabled || events_logged >= max_events_per_session || logging_url.empty() || !initialized) return;
    ++events_logged;
    const engine::DeviceProfile device = engine::DeviceInfo::Get();
    std::string url =
        logging_url + "?" + "category=" + Escape(category) + "&object=" + Escape(object) + "&type=" + Escape(type);
    // Zero stands for "no value" and is left out, which is how LogError's events go without one.
    if (value != 0) url += "&value=" + Escape(TwoDecimals(value));
    // The key "plaform" is what the service reads.
    url += "&msg=" + Escape(message) + "&plaform=" + Escape(AppConfig::platform_name) +
           "&bundle_id=" + Escape(SystemUtils::GetBundleID()) + "&app_version=" + Escape(device.appVersion) +
           "&production_app_id=" + Escape(AppConfig::production_app_id);
    engine::WebRequest::Get(std::move(url), REQUEST_TIMEOUT);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("TallybirdWrapper.LogEvent failed: ") + error.what());
  }
}

std::string TallybirdWrapper::GetAdNetworkObjectByServiceID(std::int32_t adNetworkId) {
  static constexpr const char* kObjects[] = {
      "ads_chartboost",   "ads_inmobi", "ads_superawesome", "ads_kidoz",   "ads_admob",
      "ads_applovin",     "ads_ironsource", "ads_fyber",    "ads_aerserv", "ads_ad_colony",
      "ads_heyzap",       "ads_ogury",  "ads_flymob",       "ads_revmob",  "ads_vungle",
      "ads_zylix",        "ads_plumkin", "ads_popjam",      "ads_playable", "ads_startapp",
  };
  constexpr std::int32_t kCount = static_cast<std::int32_t>(std::size(kObjects));
  // The table is in id order starting at 1, so id 3 reads index 2, "ads_superawesome", while 0 and
  // 21 give "none".
  if (adNetworkId < 1 || adNetworkId > kCount) return LOG_OBJECT_NONE;
  return kObjects[adNetworkId - 1];
}

// The public names are references into values_, so they read the defaults at once. The saved draw
// stays, and the next Init decides with the same number.
void TallybirdWrapper::Reset() { values_ = TallybirdWrapperState{}; }

}  // namespace Plumkin
