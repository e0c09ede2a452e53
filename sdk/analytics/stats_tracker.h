#pragma once

#include <string>

namespace Plumkin {

// The ad tracker: one GET per ad event, to an address the ad services build from the
// configuration. Stateless.
class StatsTracker {
 public:
  static constexpr double REQUEST_TIMEOUT = 30.0;

  // Adds the platform, bundle identifier and app version unless the URL carries them already,
  // and sends it (not awaited) when the configuration enables the tracker.
  static void CallUrl(const std::string& url);
};

}  // namespace Plumkin
