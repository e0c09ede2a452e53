#pragma once

namespace Plumkin {

// Makes the outside networks' wrappers (IronSource, Chartboost, SuperAwesome, Kidoz), each over
// its silent SDK stand-in, and the test network known to the coordinator by class name.
void RegisterNetworkWrappers();

}  // namespace Plumkin
