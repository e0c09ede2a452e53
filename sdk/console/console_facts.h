#pragma once

#include <string>
#include <vector>

#include "sdk/console/integration_tests.h"

namespace Plumkin {

// What the console reads of the running SDK, in the forms its tabs and tests take.
namespace ConsoleFacts {

// The build symbols this build defines: its outside services' stand-ins, and GEN_DEBUG in a
// development build.
std::vector<std::string> DefinedSymbols(bool developmentBuild);
// Whether a class of that full name is part of this build.
bool ClassExists(const std::string& full_class_name);
IntegrationFacts Gather(bool developmentBuild);

// The Config tab: the configuration's state, settings and networks; secrets masked.
std::string ConfigText();
// The Device tab.
std::string DeviceText();

}  // namespace ConsoleFacts

}  // namespace Plumkin
