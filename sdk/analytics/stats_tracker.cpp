/*
 * Completes an ad-tracking URL with details of the app and sends it as a GET request if the loaded
 * settings enable the tracker. The caller gets no result: a failed request ends as a log warning,
 * and exceptions derived from std::exception are logged too.
 */
#include "sdk/analytics/stats_tracker.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/platform/device_info.h"
#include "engine/platform/web_request.h"
#include "sdk/core/app_config.h"
#include "sdk/core/sdk_debug.h"
#include "sdk/core/system_utils.h"

namespace Plumkin {
namespace {

void AppendUnlessPresent(std::string& url, const std::string& key, const std::string& value) {
  // The separators are part of the search text, so "&app_platform=" is not mistaken for
  // "platform". A value the caller has already supplied this way wins.
  const std::string marker = "&" + key + "=";
  if (url.find(marker, 1) != std::string::npos) return;
  url += marker + engine::WebRequest::EscapeUrl(value);
}

}  // namespace

void StatsTracker::CallUrl(const std::string& url) {
  try {
    if (!AppConfig::settings || !AppConfig::settings->ad_tracker_enabled) return;
    std::string fullUrl = url;
    AppendUnlessPresent(fullUrl, "platform", AppConfig::platform_name);
    AppendUnlessPresent(fullUrl, "bundle_id", SystemUtils::GetBundleID());
    AppendUnlessPresent(fullUrl, "app_version", engine::DeviceInfo::Get().appVersion);
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(fullUrl, REQUEST_TIMEOUT);
    request->OnComplete([](engine::WebRequest& done) {
      // Runs when the request finishes, after CallUrl has moved on. A failure is logged and not
      // retried, with the result's name standing in for an empty error text.
      if (done.result() != engine::WebResult::Success) {
        engine::Log::Warning("Error while requesting url: " + done.url() + " with error: " +
                             (done.error().empty() ? engine::ToString(done.result()) : done.error()));
      }
    });
    SDKDebug::Log(SDKDebug::ServiceName::StatsTracker, "StatsTracker CallUrl (url: " + fullUrl + ")");
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("StatsTracker.CallUrl failed: ") + error.what());
  }
}

}  // namespace Plumkin
