/*
 * Turns each ad "show" event into a saved running count and reports it to Singular and Firebase.
 * The same count then goes, with the days since the first launch, to the install-day reports. The
 * two milestone tests only answer whether a count is on their list; the caller does the reporting.
 */
#include "sdk/analytics/analytics_helper.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "sdk/analytics/firebase_wrapper.h"
#include "sdk/analytics/singular_wrapper.h"
#include "sdk/core/saved_data.h"

namespace Plumkin {
namespace {

double SecondsSince1970() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void AnalyticsHelper::TrackAdImpressions(std::string_view ad_network_title,
                                         std::optional<std::string_view> ad_event_type,
                                         std::string_view /*ad_location*/, std::string_view ad_type) {
  try {
    if (ad_type == "panel" || !ad_event_type || *ad_event_type != "show") return;
    int count = SavedData::GetInt(TOTAL_ADS_FINISHED, 0) + 1;
    // Saved before any report goes out, so the count stands even if a wrapper throws.
    SavedData::SetInt(TOTAL_ADS_FINISHED, count);
    const std::string network(ad_network_title);
    const std::string type(ad_type);
    SingularWrapper::TrackAdImpressionEvent(network, type, count);
    FirebaseWrapper::TrackAdImpressionEvent(network, type, count);
    TrackAdDayImpressionEvents(count);
  } catch (...) {
    // Reporting must never disturb the ad that is being shown.
  }
}

void AnalyticsHelper::TrackAdDayImpressionEvents(int count) {
  double firstLaunch = SavedData::state().first_launch_timestamp;
  // Without a recorded first launch there is no install day to work out.
  if (firstLaunch <= 0) return;
  // Whole days, rounded towards zero: 80000 seconds give day 0 and 90000 give day 1. A clock set
  // back by more than a day gives a negative number and no report.
  double days = std::trunc((SecondsSince1970() - firstLaunch) / 86400.0);
  if (days < 0) return;
  // The cap keeps the value within int, since converting a larger double would be undefined.
  int daysSinceInstall = static_cast<int>(std::min(days, 1e9));
  SingularWrapper::TrackAdFirst24hImpressions(daysSinceInstall, count);
  FirebaseWrapper::TrackAdImpressionDay(std::to_string(daysSinceInstall));
  FirebaseWrapper::TrackAdFirst24hImpressions(daysSinceInstall, count);
}

bool AnalyticsHelper::IsAdMilestone(int count) {
  return count == 10 || count == 20 || count == 30 || count == 40 || count == 50;
}

bool AnalyticsHelper::IsFirstDayMilestone(int count) {
  static constexpr std::array<int, 8> kCounts{2, 4, 6, 8, 10, 15, 20, 25};
  return std::find(kCounts.begin(), kCounts.end(), count) != kCounts.end();
}

}  // namespace Plumkin
