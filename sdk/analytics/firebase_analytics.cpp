#include "sdk/analytics/firebase_analytics.h"

namespace Plumkin {
namespace {

struct FirebaseAnalyticsState {
  DependencyStatus dependency_status = DependencyStatus::Available;
  bool collection_enabled = false;
  std::vector<FirebaseEvent> events;
  std::vector<std::string> hits;
  int advertising_id_reads = 0;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
FirebaseAnalyticsState& State() {
  static FirebaseAnalyticsState state;
  return state;
}

}  // namespace

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum, such as a cast number.
  return "UnavailableOther";
}

FirebaseApp* FirebaseApp::DefaultInstance() {
  // One app for the whole run: the pointer stays valid, and Reset does not touch it.
  static FirebaseApp app{"[DEFAULT]"};
  return &app;
}

DependencyStatus FirebaseAnalytics::CheckDependencies() { return State().dependency_status; }

void FirebaseAnalytics::SetDependencyStatus(DependencyStatus status) { State().dependency_status = status; }

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { State().collection_enabled = enabled; }

bool FirebaseAnalytics::analytics_collection_enabled() { return State().collection_enabled; }

void FirebaseAnalytics::LogEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters) {
  // Stored before the collection check. One event logged with collection off and two with it on
  // give three events, two hits and two identifier reads.
  State().events.push_back({name, std::move(parameters)});
  if (!State().collection_enabled) return;
  State().hits.push_back(name);
  ++State().advertising_id_reads;
}

// This is the live list, not a copy: a later LogEvent may move its elements and Reset empties it.
const std::vector<FirebaseEvent>& FirebaseAnalytics::logged_events() { return State().events; }

const std::vector<std::string>& FirebaseAnalytics::hits() { return State().hits; }

int FirebaseAnalytics::advertising_id_reads() { return State().advertising_id_reads; }

void FirebaseAnalytics::Reset() { State() = FirebaseAnalyticsState{}; }

}  // namespace Plumkin
