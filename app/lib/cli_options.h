#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asked for. Parsing never exits; errors come back as text.
struct CliOptions {
  std::string command;  // play, sim, render, check, edit, help
  bool help = false;    // --help after a command: show that command's options
  std::string scene;
  std::uint64_t seed = 1;
  float fps = 60;
  float seconds = 2;
  std::string script;
  std::vector<std::string> dump;  // object paths, optionally "path:ComponentType"
  std::string out;
  std::string expect;   // sim: compare with this JSON file instead of printing
  std::string caseDir;  // sim: a level case folder (case.json, expected.json)
  std::string dataDir;
};

struct CliParse {
  std::optional<CliOptions> options;
  std::string error;
};

// Limits of a headless run, for the command line and level cases alike.
inline constexpr float kMinFps = 1, kMaxFps = 1000;
inline constexpr float kMaxSeconds = 36000;

CliParse ParseCommandLine(const std::vector<std::string>& args);
// Every command in short; with a command's name, that command and each of its options.
std::string UsageText(const std::string& command = "");

}  // namespace app
