#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Plumkin {

// A small stand-in for the outside analytics SDK that FirebaseWrapper drives. It keeps what it
// is sent, and what it would send, so that tests and the debug console can see it; nothing
// leaves the app.

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* ToString(DependencyStatus status);

struct FirebaseApp {
  std::string name;
  // The default app; created on first use.
  static FirebaseApp* DefaultInstance();
};

struct FirebaseEvent {
  std::string name;
  std::vector<std::pair<std::string, std::string>> parameters;  // text parameters, in order
};

class FirebaseAnalytics {
 public:
  // The result of the dependency check (Available unless a test says otherwise).
  static DependencyStatus CheckDependencies();
  static void SetDependencyStatus(DependencyStatus status);

  static void SetAnalyticsCollectionEnabled(bool enabled);
  static bool analytics_collection_enabled();

  static void LogEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters = {});
  static const std::vector<FirebaseEvent>& logged_events();
  // The events that would leave the app: only those logged while collection is on, each with
  // the device's advertising identifier read for it.
  static const std::vector<std::string>& hits();
  static int advertising_id_reads();

  static void Reset();
};

}  // namespace Plumkin
