/*
 * Turns the split argument list into a CliOptions or an error text, and builds the help text from
 * the same two tables. The command is looked up first, then each flag is matched against Options()
 * and must list that command, then its value is read and range-checked, and last come the checks
 * for options a command cannot do without. A new option needs an entry in Options() for help and
 * matching, and a branch in ParseCommandLine that stores its value.
 */
#include "app/lib/cli_options.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <sstream>

namespace app {
namespace {

// Succeeds only when the whole text is a number: "60" passes, "60fps" does not. The target may
// already be overwritten when this returns false, so a caller must not use it then.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    // std::stod throws on text that is no number and on values outside a double's range; both
    // become a plain false.
    try {
      std::size_t used = 0;
      out = static_cast<T>(std::stod(text, &used));
      return used == text.size();
    } catch (...) {
      return false;
    }
  } else {
    // std::from_chars takes no leading space or plus sign and, for an unsigned type such as the
    // seed's, no minus sign, so "-1" is refused instead of wrapping round to a huge seed.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  }
}

// Empty pieces are dropped, so "A,,B," gives A and B.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ','))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// One option: the commands that take it, and how help describes it.
struct OptionInfo {
  const char* flag;
  const char* value;
  // Names as spelt in kCommands; a flag given to a command not listed is refused, and that
  // command's help leaves it out.
  std::vector<std::string> commands;
  const char* help;
};

// Built on the first call and kept from then on, so iterators from separate calls can be compared.
// Help lists the options in this order.
const std::vector<OptionInfo>& Options() {
  static const std::vector<OptionInfo> options = {
      {"--scene",
       "NAME|FILE",
       {"play", "sim", "render", "check", "edit"},
       "a scene in the data folder's scenes/ (Level1), or a scene file (anything ending in .json)"},
      {"--seed", "N", {"sim", "render"}, "seed of the random numbers (default 1)"},
      {"--fps", "F", {"sim"}, "frames per second, 1 to 1000 (default 60)"},
      {"--seconds", "S", {"sim", "render"}, "how long the run lasts, 0 to 36000 (default 2)"},
      {"--script",
       "FILE",
       {"sim", "render", "edit"},
       "sim, render: timed pointer actions to play; edit: editor actions, run without a window (see docs/cli.md)"},
      {"--dump", "PATH[:Type][,...]", {"sim"}, "objects (or one component of each) whose fields the result shows"},
      {"--out",
       "FILE",
       {"sim", "render", "edit"},
       "sim: write the JSON there instead of stdout; render: the PNG to write; edit: where saves go (default: the "
       "scene's file)"},
      {"--expect", "FILE", {"sim"}, "compare the result with this JSON file and print each difference"},
      {"--case",
       "DIR",
       {"sim", "render"},
       "run a level case: DIR/case.json, compared with DIR/expected.json (render: draw its last frame)"},
      {"--data",
       "DIR",
       {"play", "sim", "render", "check", "edit"},
       "the folder with scenes/, templates/, art/ and audio/ (default: $RB_DATA_DIR, the source tree's data/, "
       "./data)"},
  };
  return options;
}

struct CommandInfo {
  const char* name;
  const char* synopsis;
  const char* summary;
};

const CommandInfo kCommands[] = {
    {"play", "[--scene NAME|FILE]", "opens the game window at the level map, or at the scene named"},
    {"sim",
     "--scene NAME|FILE [--seed N] [--fps F] [--seconds S] [--script FILE]\n"
     "                  [--dump PATH[:Type][,...]] [--out FILE] [--expect FILE]\n"
     "  railbuddies sim --case DIR [--out FILE]",
     "runs a scene headless and deterministically and prints JSON"},
    {"render",
     "--scene NAME|FILE [--seed N] [--seconds S] [--script FILE] --out FILE.png\n"
     "  railbuddies render --case DIR --out FILE.png",
     "runs a scene like sim, then draws its last frame into a PNG"},
    {"check", "--scene NAME|FILE", "reports authoring mistakes in a level; exits non-zero when there are any"},
    {"edit",
     "--scene NAME|FILE [--script FILE] [--out FILE.json]",
     "edits the level's track paths in a window (or from a script) and saves them into the scene file"},
};

const CommandInfo* FindCommand(const std::string& name) {
  for (const CommandInfo& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

bool Takes(const OptionInfo& option, const std::string& command) {
  return std::find(option.commands.begin(), option.commands.end(), command) != option.commands.end();
}

}  // namespace

std::string UsageText(const std::string& command) {
  if (const CommandInfo* c = FindCommand(command)) {
    std::string text = "usage:\n  railbuddies " + command + " " + c->synopsis + "\n" + c->summary + ".\noptions:\n";
    for (const OptionInfo& option : Options()) {
      if (!Takes(option, command)) continue;
      std::string head = std::string("  ") + option.flag + " " + option.value;
      // Pads to column 26 so the descriptions line up: the head for --seed N has 10 characters and
      // gets 16 spaces. A head of 26 or more, such as the one for --dump, gets a single space.
      text += head + std::string(head.size() < 26 ? 26 - head.size() : 1, ' ') + option.help + "\n";
    }
    return text + "  --help                  this text\n";
  }
  std::string text = "usage:\n";
  for (const CommandInfo& c : kCommands) text += std::string("  railbuddies ") + c.name + " " + c.synopsis + "\n";
  return text +
         "common: [--data DIR] (default: the data folder of the source tree, or $RB_DATA_DIR)\n"
         "railbuddies COMMAND --help lists a command's options.\n";
}

// Sets either options or error on each path, never both, so a caller can test options alone.
CliParse ParseCommandLine(const std::vector<std::string>& args) {
  CliParse result;
  if (args.empty()) {
    result.error = "no command given";
    return result;
  }
  // Filled locally and copied to the result only on success, so a failed parse hands out no
  // half-read values.
  CliOptions options;
  options.command = args[0];
  if (IsHelp(options.command) || options.command == "help") {
    // "help sim" shows what "sim --help" does.
    options.command = args.size() > 1 && FindCommand(args[1]) ? args[1] : "help";
    // A word after help that names no command is ignored, and the general text is shown.
    options.help = true;
    result.options = options;
    return result;
  }
  if (!FindCommand(options.command)) {
    result.error = "unknown command '" + options.command + "'";
    return result;
  }
  // Help wins wherever it is, so that a half-typed command line can still ask for it.
  if (std::any_of(args.begin() + 1, args.end(), IsHelp)) {
    options.help = true;
    result.options = options;
    return result;
  }
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto info = std::find_if(Options().begin(), Options().end(), [&](const OptionInfo& o) { return flag == o.flag; });
    if (info == Options().end()) {
      result.error = "unknown option '" + flag + "'";
      return result;
    }
    if (!Takes(*info, options.command)) {
      result.error = options.command + " does not take " + flag;
      return result;
    }
    if (i + 1 >= args.size()) {
      result.error = "option " + flag + " needs a value";
      return result;
    }
    // Consumes the value, so the loop's own step lands on the next flag. It is taken as it stands,
    // even when it begins with dashes.
    const std::string& value = args[++i];
    bool ok = true;
    if (flag == "--scene") {
      options.scene = value;
    } else if (flag == "--seed") {
      ok = ParseNumber(value, options.seed);
    } else if (flag == "--fps") {
      // The range is checked after parsing; std::stod also reads "nan", which fails these
      // comparisons and is refused with the rest.
      ok = ParseNumber(value, options.fps) && options.fps >= kMinFps && options.fps <= kMaxFps;
    } else if (flag == "--seconds") {
      ok = ParseNumber(value, options.seconds) && options.seconds >= 0 && options.seconds <= kMaxSeconds;
    } else if (flag == "--script") {
      options.script = value;
    } else if (flag == "--dump") {
      // Adds to the list, so a repeated --dump gathers paths, while a repeated --out keeps just
      // the last.
      for (auto& path : SplitCommas(value)) options.dump.push_back(path);
    } else if (flag == "--out") {
      options.out = value;
    } else if (flag == "--expect") {
      options.expect = value;
    } else if (flag == "--case") {
      options.caseDir = value;
    } else if (flag == "--data") {
      options.dataDir = value;
    }
    if (!ok) {
      result.error = "bad value '" + value + "' for " + flag;
      return result;
    }
  }
  // A case folder stands in for the scene; the table lets only sim and render take --case, so
  // check and edit do need --scene.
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
