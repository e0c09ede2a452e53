#include "app/lib/cli_options.h"

#include <charconv>
#include <cstdint>
#include <sstream>

namespace app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    try {
      std::size_t used = 0;
      out = static_cast<T>(std::stod(text, &used));
      return used == text.size();
    } catch (...) {
      return false;
    }
  } else {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  }
}

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ','))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

std::string UsageText() {
  return "usage:\n"
         "  railbuddies play [--scene NAME]\n"
         "  railbuddies sim --scene NAME|FILE [--seed N] [--fps F] [--seconds S] [--script FILE]\n"
         "                  [--dump PATH[:Type][,...]] [--out FILE] [--expect FILE]\n"
         "  railbuddies sim --case DIR [--out FILE]   (a level case: DIR/case.json, DIR/expected.json)\n"
         "  railbuddies render --scene NAME|FILE [--seed N] [--seconds S] --out FILE.png\n"
         "common: [--data DIR] (default: the data folder of the source tree, or $RB_DATA_DIR)\n";
}

CliParse ParseCommandLine(const std::vector<std::string>& args) {
  CliParse result;
  if (args.empty()) {
    result.error = "no command given";
    return result;
  }
  CliOptions options;
  options.command = args[0];
  if (options.command == "--help" || options.command == "-h" || options.command == "help") {
    options.command = "help";
    result.options = options;
    return result;
  }
  if (options.command != "play" && options.command != "sim" && options.command != "render") {
    result.error = "unknown command '" + options.command + "'";
    return result;
  }
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (i + 1 >= args.size()) {
      result.error = "option " + flag + " needs a value";
      return result;
    }
    const std::string& value = args[++i];
    bool ok = true;
    if (flag == "--scene") {
      options.scene = value;
    } else if (flag == "--seed") {
      ok = ParseNumber(value, options.seed);
    } else if (flag == "--fps") {
      ok = ParseNumber(value, options.fps) && options.fps >= 1 && options.fps <= 1000;
    } else if (flag == "--seconds") {
      ok = ParseNumber(value, options.seconds) && options.seconds >= 0 && options.seconds <= 36000;
    } else if (flag == "--script") {
      options.script = value;
    } else if (flag == "--dump") {
      for (auto& path : SplitCommas(value)) options.dump.push_back(path);
    } else if (flag == "--out") {
      options.out = value;
    } else if (flag == "--expect") {
      options.expect = value;
    } else if (flag == "--case") {
      options.caseDir = value;
    } else if (flag == "--data") {
      options.dataDir = value;
    } else {
      result.error = "unknown option '" + flag + "'";
      return result;
    }
    if (!ok) {
      result.error = "bad value '" + value + "' for " + flag;
      return result;
    }
  }
  if (options.command != "play" && options.scene.empty() && options.caseDir.empty()) {
    result.error = options.command + " needs --scene";
    return result;
  }
  if (options.command == "render" && options.out.empty()) {
    result.error = "render needs --out FILE.png";
    return result;
  }
  result.options = options;
  return result;
}

}  // namespace app
