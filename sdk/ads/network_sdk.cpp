#include "sdk/ads/network_sdk.h"

#include <algorithm>

#include "sdk/ads/ad_clock.h"
#include "sdk/ads/ad_service.h"

namespace Plumkin {

bool NetworkSdkStandIn::Called(const std::string& call) const {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

void NetworkSdkStandIn::Record(const std::string& name, const std::vector<std::string>& args) {
  std::string call = name + "(";
  for (std::size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + args[i];
  calls.push_back(call + ")");
}

void NetworkSdkStandIn::Send(const std::string& what) {
  NetworkHit hit{what, ""};
  if (MayTrack()) {
    ++advertising_id_reads;
    hit.advertising_id = ADVERTISING_ID;
  }
  hits.push_back(hit);
}

void UpdateWrapperOverSdk(AdService& wrapper, NetworkSdkStandIn& sdk) {
  // The qualified call runs the base class's Update even when the wrapper overrides it.
  if (!(wrapper.state == AdService::STATE_SHOWING_AD && sdk.CoversApp())) wrapper.AdService::Update();
  sdk.Tick(AdClock::FrameTime());
}

}  // namespace Plumkin
