#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Plumkin {

struct SDKLog;

// The per-service SDK log kept for the debug console, and the per-service test-mode switch kept
// in saved data. The console (a later, optional scene object) reads the queue and the list of
// active services from here and is told about services registered while it exists.
class SDKDebug {
 public:
  // Its names also form saved-data keys; values are stable.
  enum class ServiceName : std::int32_t {
    PlumkinAds = 0,
    Chartboost = 1,
    SuperAwesome = 2,
    Kidoz = 3,
    IronSourceMediation = 4,
    AdMobMediation = 5,
    ApplovinMAX = 6,
    StatsTracker = 7,
    HuaweiAds = 8,
    Subscription = 9,
  };
  static constexpr int SERVICE_COUNT = 10;

  // The enumeration name ("PlumkinAds"); "" for a value outside the enumeration.
  static std::string_view NameOf(ServiceName service_name);
  // "SDKDebugging_" + name + "_enabled".
  static std::string TestModeKey(ServiceName service_name);

  // Adds the service to the active services and, when the console is listening, tells it now.
  static void InitDebugService(ServiceName service_name);
  // Inserts a line at the front of the log queue (newest first).
  static void Log(ServiceName service_name, const std::string& message);
  // The saved-data integer TestModeKey(service) equals 1.
  static bool IsServiceInTestMode(ServiceName service_name);

  // Newest first; not bounded here.
  static const std::deque<SDKLog>& log_queue();
  // Empties the queue and returns what it held, newest first (the console shows and drops them).
  static std::deque<SDKLog> TakeLogQueue();
  static const std::vector<ServiceName>& activated_debug_services();

  // Called by InitDebugService with each newly registered service while set (the console).
  using ServiceListener = std::function<void(ServiceName)>;
  static void SetServiceListener(ServiceListener listener);

  // Empties the queue and the services and drops the listener.
  static void Reset();
};

// One collected log line.
struct SDKLog {
  SDKDebug::ServiceName service_name = SDKDebug::ServiceName::PlumkinAds;
  std::string message;
};

}  // namespace Plumkin
