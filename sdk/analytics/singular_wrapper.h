#pragma once

#include <string>

#include "engine/core/component.h"

namespace Plumkin {

// Reports app opens and ad impressions to the outside attribution SDK (SingularSDK). Init comes
// from the configuration (AppConfig) and starts the SDK only for a user who may be tracked
// (UserTracking): a child's play is never attributed. A scene object of this type sends
// "first_open" about five seconds after Init on the player's first run. Events before Init are
// dropped.
class SingularWrapper : public engine::Component {
  RB_COMPONENT(SingularWrapper)

 public:
  static constexpr double FIRST_OPEN_TIMEOUT = 5.0;

  static inline bool initialized = false;
  static inline bool first_open_tracked = false;
  double first_open_timeout = FIRST_OPEN_TIMEOUT;

  void Update() override;

  // Nothing once initialised or while the user may not be tracked; an empty key or secret stops
  // all tracking instead.
  static void Init(const std::string& key, const std::string& secret);
  // The user may no longer be tracked: all tracking stops, and Init may start it again later.
  static void StopTracking();
  static void AppOpenEvent();
  static void FirstAppOpenEvent();
  static void TrackEvent(const std::string& event);
  // "ad_finished" with the network, the type and the count, then the count's milestone.
  static void TrackAdImpressionEvent(const std::string& ad_network, const std::string& ad_type, int count);
  static void TrackAdImpressionMilestoneEvents(int count);
  static void TrackAdFirst24hImpressions(int days_since_install, int ad_impression_count);

  static void Reset();
};

}  // namespace Plumkin
