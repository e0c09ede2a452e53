#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Plumkin {

// Fans the ad services' impression facts out to the attribution and analytics wrappers.
class AnalyticsHelper {
 public:
  static constexpr const char* TOTAL_ADS_FINISHED = "total_ads_finished";

  // Counts a shown ad ("show" events only; panel ads and other events are ignored) and reports
  // the running count, its milestones and the install-day figures.
  static void TrackAdImpressions(std::string_view ad_network_title, std::optional<std::string_view> ad_event_type,
                                 std::string_view ad_location, std::string_view ad_type);

  // The 10th, 20th, 30th, 40th and 50th shown ad.
  static bool IsAdMilestone(int count);
  // The counts reported on the install's first day: 2, 4, 6, 8, 10, 15, 20 and 25.
  static bool IsFirstDayMilestone(int count);

 private:
  static void TrackAdDayImpressionEvents(int count);
};

}  // namespace Plumkin
