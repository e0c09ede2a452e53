#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Plumkin {

// A small stand-in for the outside attribution SDK that SingularWrapper drives. It keeps what it
// is sent, and what it would send, so that tests and the debug console can see it; nothing
// leaves the app.

struct SingularEvent {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // in order
};

struct SingularSDKState {
  std::string key;
  std::string secret;
  bool initialized = false;
  bool tracking_stopped = false;
  bool limit_data_sharing = false;
  bool under_13 = false;
  std::vector<SingularEvent> events;
  // What would leave the app ("session", then each event's name), and how often the device's
  // advertising identifier was read for it: never for a user declared under 13 or with limited
  // data sharing.
  std::vector<std::string> hits;
  int advertising_id_reads = 0;
  std::function<void(int)> conversion_value_handler;
};

class SingularSDK {
 public:
  static void SetCredentials(std::string key, std::string secret);
  static void LimitDataSharing(bool limit);
  static void TrackingUnder13();
  static void StopAllTracking();
  static void ResumeAllTracking();
  static bool IsAllTrackingStopped();
  static void InitializeSingularSDK();
  static void SetConversionValueUpdatedHandler(std::function<void(int)> handler);

  // Dropped while tracking is stopped or before the SDK is initialised.
  static void Event(const std::string& name, std::vector<std::pair<std::string, std::string>> attributes = {});

  // What the service would push back: a new conversion value.
  static void SimulateConversionValueUpdate(int value);

  static const SingularSDKState& state();
  static void Reset();
};

}  // namespace Plumkin
