#pragma once

#include <string>

#include "engine/core/component.h"
#include "sdk/analytics/firebase_analytics.h"

namespace Plumkin {

// Reports ad impressions to the outside analytics SDK. A scene object of the first scene that
// survives scene loads: when it first runs it checks the SDK's dependencies, and once they are
// available every event below is passed on; before that events are dropped. Collection is on,
// and events are passed on, only while the user may be tracked (UserTracking): never for a
// child.
class FirebaseWrapper : public engine::Component {
  RB_COMPONENT(FirebaseWrapper)

 public:
  DependencyStatus dependency_status = DependencyStatus::UnavailableOther;
  FirebaseApp* app = nullptr;
  static inline bool firebase_initialized = false;

  void Start() override;
  void Update() override;

  static void TrackGenericEvent(const std::string& name);
  // "ad_finished" with the network, the type and the count, then the count's milestone.
  static void TrackAdImpressionEvent(const std::string& ad_network, const std::string& ad_type, int count);
  // "ad_finished_" + count for the 10th, 20th, 30th, 40th and 50th ad.
  static void TrackAdImpressionMilestoneEvents(int count);
  static void TrackAdImpressionDay(const std::string& day);
  // "ad_finished_24h_" + count on the install's first day, for the counts of AnalyticsHelper.
  static void TrackAdFirst24hImpressions(int days_since_install, int ad_impression_count);

  // Collection follows whether the user may be tracked now.
  static void UpdateCollection();

  // Back to not initialised.
  static void Reset();

 private:
  void InitializeFirebase();

  bool dependencyCheckPending_ = false;
};

}  // namespace Plumkin
