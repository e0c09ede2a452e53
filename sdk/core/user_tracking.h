#pragma once

#include <functional>

namespace Plumkin {

// What the privacy settings say about tracking: only a user over the kids-protection age limit,
// who consented wherever consent was asked for, may be tracked.
struct TrackingRule {
  bool over_age_limit = false;
  bool consent_asked = false;
  bool consent = false;

  bool Allows() const { return over_age_limit && (!consent_asked || consent); }
};

// Whether outside services (attribution, analytics) may track this user. Nobody may until the
// privacy settings have been read: the ad coordinator owns them and decides, the analytics
// services follow. Main thread only.
class UserTracking {
 public:
  using Listener = std::function<void(bool allowed)>;

  static bool Allowed();
  // Called by the ad coordinator once it has the privacy settings, and again when they change.
  static void Decide(const TrackingRule& rule);
  // The one listener, told about every change of the answer.
  static void SetListener(Listener listener);
  // Not allowed again (the listener stays).
  static void Reset();
};

}  // namespace Plumkin
