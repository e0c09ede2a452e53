#pragma once

#include <string>
#include <vector>

#include "app/lib/cli_options.h"

namespace app {

// Each command returns the process exit code; errors go to stderr.
int RunPlay(const CliOptions& options);
int RunSim(const CliOptions& options);
int RunRender(const CliOptions& options);
// Loads a scene, runs its first frame and reports authoring mistakes: 0 when there are none,
// 1 when there are, 2 when the scene cannot be loaded.
int RunCheck(const CliOptions& options);
// The whole program after the command line has been split: parses it, runs the command and
// turns anything unexpected into a message and a non-zero exit.
int RunCommandLine(const std::vector<std::string>& args);

}  // namespace app
