/*
 * Records in one shared state what an attribution service would be told, without any network
 * request. The setters store credentials and flags, and both InitializeSingularSDK and Event go
 * through Send, which obeys those flags. Privacy flags therefore have to be set before
 * InitializeSingularSDK if its session hit is to respect them.
 */
#include "sdk/analytics/singular_sdk.h"

namespace Plumkin {
namespace {

SingularSDKState& State() {
  static SingularSDKState state;
  return state;
}

void Send(const std::string& what) {
  if (State().tracking_stopped) return;
  State().hits.push_back(what);
  // Either flag is enough to prevent the read. With neither set, a session and one event leave two
  // hits and two reads.
  if (!State().under_13 && !State().limit_data_sharing) ++State().advertising_id_reads;
}

}  // namespace

void SingularSDK::SetCredentials(std::string key, std::string secret) {
  State().key = std::move(key);
  State().secret = std::move(secret);
}

void SingularSDK::LimitDataSharing(bool limit) { State().limit_data_sharing = limit; }

void SingularSDK::TrackingUnder13() { State().under_13 = true; }

void SingularSDK::StopAllTracking() { State().tracking_stopped = true; }

void SingularSDK::ResumeAllTracking() { State().tracking_stopped = false; }

bool SingularSDK::IsAllTrackingStopped() { return State().tracking_stopped; }

void SingularSDK::InitializeSingularSDK() {
  // Set even while tracking is stopped; the session hit is then dropped, and resuming does not
  // send it later.
  State().initialized = true;
  Send("session");
}

void SingularSDK::SetConversionValueUpdatedHandler(std::function<void(int)> handler) {
  State().conversion_value_handler = std::move(handler);
}

void SingularSDK::Event(const std::string& name, std::vector<std::pair<std::string, std::string>> attributes) {
  // Checking the stop here too, although Send does, keeps events from recording what hits leaves
  // out.
  if (!State().initialized || State().tracking_stopped) return;
  State().events.push_back({name, std::move(attributes)});
  Send(name);
}

void SingularSDK::SimulateConversionValueUpdate(int value) {
  if (State().conversion_value_handler) State().conversion_value_handler(value);
}

const SingularSDKState& SingularSDK::state() { return State(); }

void SingularSDK::Reset() { State() = SingularSDKState{}; }

}  // namespace Plumkin
