/*
 * Keeps a queue of SDK log lines, a list of registered services and one listener in a single
 * file-wide state, which the static methods read and change without a lock. InitDebugService feeds
 * the list and the listener, Log feeds the queue and TakeLogQueue drains it. Test mode is
 * separate: it is looked up in SavedData on each call, and Reset leaves it alone.
 */
#include "sdk/core/sdk_debug.h"

#include <array>
#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "sdk/core/saved_data.h"

namespace Plumkin {
namespace {

struct SDKDebugState {
  std::deque<SDKLog> log_queue;
  std::vector<SDKDebug::ServiceName> activated_debug_services;
  SDKDebug::ServiceListener listener;
};
SDKDebugState g_state;

// Indexed by the ServiceName value, so the order must follow the enumeration.
constexpr std::array<std::string_view, SDKDebug::SERVICE_COUNT> kNames{
    "PlumkinAds",     "Chartboost",  "SuperAwesome", "Kidoz",     "IronSourceMediation",
    "AdMobMediation", "ApplovinMAX", "StatsTracker", "HuaweiAds", "Subscription",
};

}  // namespace

std::string_view SDKDebug::NameOf(ServiceName service_name) {
  auto index = static_cast<std::int32_t>(service_name);
  if (index < 0 || index >= SERVICE_COUNT) return {};
  return kNames[static_cast<std::size_t>(index)];
}

std::string SDKDebug::TestModeKey(ServiceName service_name) {
  return "SDKDebugging_" + std::string(NameOf(service_name)) + "_enabled";
}

void SDKDebug::InitDebugService(ServiceName service_name) {
  // Stored before the listener runs, so a listener that reads the list finds the service there,
  // and it stays listed if the listener throws. Repeated calls add repeated entries.
  g_state.activated_debug_services.push_back(service_name);
  if (!g_state.listener) return;
  try {
    g_state.listener(service_name);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("SDKDebug.InitDebugService: the debug console failed: ") + error.what());
  }
}

void SDKDebug::Log(ServiceName service_name, const std::string& message) {
  g_state.log_queue.push_front(SDKLog{service_name, message});
}

bool SDKDebug::IsServiceInTestMode(ServiceName service_name) {
  return SavedData::GetInt(TestModeKey(service_name), 0) == 1;
}

const std::deque<SDKLog>& SDKDebug::log_queue() { return g_state.log_queue; }

std::deque<SDKLog> SDKDebug::TakeLogQueue() { return std::exchange(g_state.log_queue, {}); }

const std::vector<SDKDebug::ServiceName>& SDKDebug::activated_debug_services() {
  return g_state.activated_debug_services;
}

void SDKDebug::SetServiceListener(ServiceListener listener) { g_state.listener = std::move(listener); }

void SDKDebug::Reset() { g_state = {}; }

}  // namespace Plumkin
