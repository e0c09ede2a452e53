#pragma once

namespace Plumkin {

// Makes the outside networks' wrappers (IronSource, Chartboost, SuperAwesome, Kidoz) known to
// the coordinator by class name, each over its SDK stand-in.
void RegisterNetworkWrappers();

}  // namespace Plumkin
