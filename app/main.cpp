// railbuddies: the game in a window, and headless runs for tests and level checks.
#include <csignal>
#include <string>
#include <vector>

#include "app/lib/commands.h"

int main(int argc, char** argv) {
  // Past a file-size limit a write should fail and be reported like a full disk, not kill the
  // program halfway through a save.
  std::signal(SIGXFSZ, SIG_IGN);
  return app::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
