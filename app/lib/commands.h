#pragma once

#include "app/lib/cli_options.h"

namespace app {

// Each command returns the process exit code; errors go to stderr.
int RunPlay(const CliOptions& options);
int RunSim(const CliOptions& options);
int RunRender(const CliOptions& options);

}  // namespace app
