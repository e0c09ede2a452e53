#pragma once

namespace Plumkin {

// Connects the services below the analytics layer to it: a loaded configuration configures the
// event log and the attribution SDK and is reported; the saved-data store's own event goes to
// the analytics SDK. GoogleAnalytics::Init installs it; calling it again changes nothing.
class AnalyticsHooks {
 public:
  static void Install();
};

// Makes FirebaseWrapper and SingularWrapper known to scene files.
void RegisterAnalyticsComponents();

}  // namespace Plumkin
