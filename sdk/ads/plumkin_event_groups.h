#pragma once

#include <array>
#include <cstddef>

#include "sdk/ads/plumkin_native_bridge.h"

namespace Plumkin {

// The ad events come in four groups, each a run of event ids registered with the native side
// at once: by callback name on Android, by callback object elsewhere.
struct EventGroup {
  BridgeOp names_op;
  BridgeOp callbacks_op;
  std::size_t first;  // event id of the group's first callback
  std::size_t count;
};

inline constexpr std::array<EventGroup, 4> EVENT_GROUPS = {{
    {BridgeOp::SetStaticEvents, BridgeOp::SetInterstitialEventCallbacks, 0, 6},
    {BridgeOp::SetVideoInterstitialEvents, BridgeOp::SetInterstitialVideoEventCallbacks, 6, 7},
    {BridgeOp::SetVideoEvents, BridgeOp::SetRewardedVideoEventCallbacks, 13, 7},
    {BridgeOp::SetPanelEvents, BridgeOp::SetPanelEventCallbacks, 20, 5},
}};

}  // namespace Plumkin
