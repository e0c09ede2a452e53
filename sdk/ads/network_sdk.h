#pragma once

#include <string>
#include <vector>

namespace Plumkin {

class AdService;

// One request a network's SDK sends out of the app. `advertising_id` is empty when the SDK was
// not allowed to read the device's advertising identifier.
struct NetworkHit {
  std::string what;
  std::string advertising_id;
};

// The common part of our stand-ins for the outside ad networks' SDKs (those SDKs are not part
// of this build). A stand-in records every call the app makes, in order, and every hit it would
// send; its events are plain callbacks the wrapper sets and a test fires. On its own it never
// answers; a desktop sandbox (network_sandboxes.h) answers like the network would.
class NetworkSdkStandIn {
 public:
  // What the stand-ins would read as the device's advertising identifier.
  static constexpr const char* ADVERTISING_ID = "sandbox-advertising-id";

  virtual ~NetworkSdkStandIn() = default;

  // Every call in order, as "name(arg, arg)".
  std::vector<std::string> calls;
  std::vector<NetworkHit> hits;
  // How many times the advertising identifier was read.
  int advertising_id_reads = 0;

  bool Called(const std::string& call) const;

  // One frame of the SDK (seconds of real time): a sandbox delivers its due answers here.
  virtual void Tick(double /*frame_time*/) {}
  // The network's own full-screen view is up and covers the app.
  virtual bool CoversApp() const { return false; }

 protected:
  void Record(const std::string& name, const std::vector<std::string>& args = {});
  // Sends a hit; it carries the advertising identifier only when the network may track.
  void Send(const std::string& what);
  // Whether the calls made so far let the network track the user.
  virtual bool MayTrack() const = 0;
};

// A wrapper's frame over its SDK: the show-lock failsafe, except while the network's own view
// covers the app (on a phone the app does not even tick then), and then the SDK's frame.
void UpdateWrapperOverSdk(AdService& wrapper, NetworkSdkStandIn& sdk);

}  // namespace Plumkin
