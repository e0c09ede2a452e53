#pragma once

#include "app/lib/cli_options.h"

namespace app {

// `railbuddies edit`: the track editor in a window, or headless from a script with --script.
// 0 when every save went through; 2 for bad arguments, a scene that cannot be loaded, a bad
// script or a save that failed.
int RunEdit(const CliOptions& options);

}  // namespace app
