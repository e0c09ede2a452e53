// railbuddies: the game in a window, and headless runs for tests and level checks.
#include <iostream>
#include <string>
#include <vector>

#include "app/lib/cli_options.h"
#include "app/lib/commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) args.push_back("play");
  auto parsed = app::ParseCommandLine(args);
  if (!parsed.options) {
    std::cerr << "railbuddies: " << parsed.error << "\n" << app::UsageText();
    return 2;
  }
  const app::CliOptions& options = *parsed.options;
  if (options.command == "help") {
    std::cout << app::UsageText();
    return 0;
  }
  if (options.command == "sim") return app::RunSim(options);
  if (options.command == "render") return app::RunRender(options);
  return app::RunPlay(options);
}
