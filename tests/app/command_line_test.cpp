// The real program, fed bad input: every row must end with a clear message and the exit code the
// command line promises, never a crash or a hang.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;  // 128 + signal when the program was killed
  std::string out, err;
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program with a time limit (a hang fails the row instead of the suite) and, when
// given, a file-size limit.
Outcome RunProgram(const std::vector<std::string>& args, const fs::path& dir, rlim_t fileSizeLimit) {
  const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  const pid_t child = ::fork();
  if (child == 0) {
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    if (fileSizeLimit) {
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::alarm(60);
    std::vector<char*> argv{const_cast<char*>(RB_EXECUTABLE)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(RB_EXECUTABLE, argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  Outcome outcome;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = ReadAll(out);
  outcome.err = ReadAll(err);
  return outcome;
}

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string SceneWith(const std::string& name, const std::string& objects) {
  return R"({"scene": ")" + name + R"(", "objects": )" + objects + "}";
}

// A small level on the shipped templates; `hill` is the Hill station's instance keys and
// `objective` the GameObjective's fields.
std::string SmallLevel(const std::string& hill, const std::string& objective) {
  return SceneWith("Small", R"([
    {"name": "Resources", "components": [{"type": "ResourceManager", "fields": {"resourcesUsed": ["wood", "metal"]}}]},
    {"name": "Level", "children": [
      {"name": "Tracks", "components": [{"type": "TrackController", "fields": {"tracks": ["Level/Tracks/Rail"]}}],
       "children": [{"name": "Rail", "template": "tracks/rail",
                     "fields": {"Track": {"connectedSite0": "Level/Stations/Sawmill", "connectedSite1": "Level/Stations/Hill"}}}]},
      {"name": "Workers", "components": [{"type": "WorkerManager", "fields": {"workerTemplate": "workers/worker"}}]},
      {"name": "Stations", "components": [{"type": "StationManager"}], "children": [
        {"name": "Sawmill", "template": "stations/sawmill", "fields": {"StationWorkerManager": {"startingWorkers": 1}}},
        {"name": "Hill", "template": "stations/basic")" +
                                hill + R"(}]},
      {"name": "Objective", "components": [{"type": "GameObjective", "fields": )" +
                                objective + R"(}]}]}])");
}

const char* kRoute = R"({"station0": "Level/Stations/Sawmill", "station1": "Level/Stations/Hill"})";

struct CliCase {
  std::string name;
  std::vector<std::string> args;                           // "{dir}" stands for the row's own folder
  std::vector<std::pair<std::string, std::string>> files;  // written into the folder first
  int exitCode;
  std::string message;  // part of stderr, or of stdout when the exit code is 0
  std::function<void(const fs::path&)> prepare = {};
  rlim_t fileSizeLimit = 0;
  std::function<void(const fs::path&)> after = {};  // what must hold of the folder afterwards
};

std::vector<CliCase> Cases() {
  const std::string script = "{dir}/script.json", scene = "{dir}/scene.json";
  auto scriptOf = [&](const std::string& text) {
    return std::vector<std::pair<std::string, std::string>>{{"script.json", text}};
  };
  auto sceneOf = [&](const std::string& text) {
    return std::vector<std::pair<std::string, std::string>>{{"scene.json", text}};
  };
  return {
      // Nesting: every level of arrays or objects counts, field values and transforms included.
      {"DeepFieldValue",
       {"sim", "--scene", scene},
       sceneOf(SceneWith("scene", R"([{"name": "A", "components": [{"type": "SpriteRenderer", "fields": {"size": )" +
                                      Nested(50000) + "}}]}]")),
       2,
       "scene.json: invalid JSON at line 1, column 357: arrays and objects are nested more than 256 deep"},
      {"DeepPosition",
       {"sim", "--scene", scene},
       sceneOf(SceneWith("scene", R"([{"name": "A", "position": )" + Nested(50000) + "}]")),
       2,
       "arrays and objects are nested more than 256 deep"},
      {"DeepScript",
       {"sim", "--scene", "Demo", "--script", script},
       scriptOf(R"({"actions": )" + Nested(50000) + "}"),
       2,
       "script.json: invalid JSON at line 1, column "},
      // Values of the wrong type say what was wrong instead of aborting.
      {"ScriptVerbIsANumber",
       {"sim", "--scene", "Demo", "--script", script},
       scriptOf(R"({"actions": [{"at": 0, "do": 5, "screen": [1, 1]}]})"),
       2,
       "script.json: action 0: 'do' must be down, move, up, click or type, got 5"},
      {"ScriptNumberTooLarge",
       {"sim", "--scene", "Demo", "--script", script},
       scriptOf(R"({"actions": [{"at": 1e400, "do": "down", "screen": [1, 1]}]})"),
       2,
       "script.json: invalid JSON at line 1, column 21: number overflow parsing '1e400'"},
      {"ScriptPointBeyondFloats",
       {"sim", "--scene", "Demo", "--script", script},
       scriptOf(R"({"actions": [{"at": 0, "do": "down", "screen": [1e308, 1]}]})"),
       2,
       "action 0: 'screen': expected [x, y], got an array (item 0 is 1e+308, beyond the float range)"},
      {"PositionBeyondFloats",
       {"sim", "--scene", scene},
       sceneOf(SceneWith("scene", R"([{"name": "A", "position": [1e308, 0]}])")),
       2,
       "object 'A': 'position': expected [x, y] or [x, y, z], got an array (item 0 is 1e+308, beyond the float range)"},
      {"PositionNaN",
       {"sim", "--scene", scene},
       sceneOf(SceneWith("scene", R"([{"name": "A", "position": ["NaN", 0]}])")),
       2,
       R"(object 'A': 'position': expected [x, y] or [x, y, z], got an array (item 0 is "NaN", not a number))"},
      {"DumpPathNotUtf8",
       {"sim", "--scene", "Demo", "--seconds", "0", "--dump", "Demo/\xff\xfe"},
       {},
       0,
       "\"Demo/\xEF\xBF\xBD\xEF\xBF\xBD\": null"},
      {"SceneNameTooLong",
       {"sim", "--scene", std::string(4096, 'a')},
       {},
       2,
       "cannot read the file: File name too long"},
      // Only regular files of a sane size are read.
      {"ScriptIsAPipe",
       {"sim", "--scene", "Demo", "--script", "{dir}/pipe"},
       {},
       2,
       "pipe: cannot read the file: not a regular file",
       [](const fs::path& dir) { ::mkfifo((dir / "pipe").c_str(), 0600); }},
      {"ScriptIsADevice",
       {"sim", "--scene", "Demo", "--script", "/dev/zero"},
       {},
       2,
       "/dev/zero: cannot read the file: not a regular file"},
      {"ScriptTooLarge",
       {"sim", "--scene", "Demo", "--script", script},
       {},
       2,
       "script.json: cannot read the file: larger than 16 MiB",
       [](const fs::path& dir) {
         std::ofstream(dir / "script.json") << " ";
         fs::resize_file(dir / "script.json", std::uintmax_t{17} << 20);
       }},
      {"CaseIsAFolder",
       {"sim", "--case", "{dir}/case"},
       {},
       2,
       "case.json: cannot read the case: a folder, not a file",
       [](const fs::path& dir) { fs::create_directories(dir / "case" / "case.json"); }},
      {"CaseThatWouldRunForAges",
       {"sim", "--case", "{dir}/case"},
       {{"case/case.json", R"({"scene": "Demo", "seconds": 1e30})"}},
       2,
       "case.json: fps must be from 1 to 1000 and seconds from 0 to 36000"},
      {"FileSizeLimitDuringAWrite",
       {"sim", "--scene", "Level1", "--dump", "Level", "--out", "{dir}/out.json"},
       {},
       2,
       "sim: cannot write {dir}/out.json: File too large",
       [](const fs::path& dir) { std::ofstream(dir / "out.json") << "old"; },
       4096,
       [](const fs::path& dir) { EXPECT_EQ(ReadAll(dir / "out.json"), "old"); }},
      // Help for every command, and what there is when a scene is not.
      {"SimHelp", {"sim", "--help"}, {}, 0, "--script FILE"},
      {"RenderHelpNamesTheScript", {"render", "--help"}, {}, 0, "[--script FILE] --out FILE.png"},
      {"PlayHelp", {"play", "-h"}, {}, 0, "railbuddies play [--scene NAME|FILE]"},
      {"CheckHelp", {"check", "--help"}, {}, 0, "reports authoring mistakes"},
      {"ProgramHelp", {"--help"}, {}, 0, "railbuddies check --scene NAME|FILE"},
      {"PlayUnknownScene", {"play", "--scene", "Level99"}, {}, 2, "no such scene (scenes: Demo, Level1, Level2"},
      {"SimUnknownScene", {"sim", "--scene", "Level99"}, {}, 2, "no such scene (scenes: Demo, Level1, Level2"},
      {"RenderUnknownScene",
       {"render", "--scene", "Level99", "--out", "{dir}/x.png"},
       {},
       2,
       "no such scene (scenes: Demo"},
      {"OptionOfAnotherCommand", {"play", "--seed", "3"}, {}, 2, "play does not take --seed"},
      // A scene that loads but logs errors on the way is not a success.
      {"SimOfALevelWithoutItsResourceManager",
       {"sim", "--scene", scene},
       sceneOf(
           SceneWith("NoManager", R"([{"name": "Level", "children": [{"name": "A", "template": "stations/basic"}]}])")),
       2,
       "while loading; the first: StationResourceManager: the ResourceManager must be created before the stations"},
      // Authoring mistakes.
      {"CheckASoundLevel", {"check", "--scene", scene}, sceneOf(SmallLevel("", kRoute)), 0, "no problems found"},
      {"CheckACostNothingProduces",
       {"check", "--scene", scene},
       sceneOf(SmallLevel(
           R"(, "fields": {"StationProject": {"resourcesForProject": [{"resourceType": "metal", "amount": 2}]}})",
           kRoute)),
       1,
       "object 'Level/Stations/Hill', StationProject: costs metal, which nothing in the level produces (produced: "
       "wood)"},
      {"CheckACostOutsideTheCatalogue",
       {"check", "--scene", scene},
       sceneOf(SmallLevel(
           R"(, "fields": {"StationProject": {"resourcesForProject": [{"resourceType": "glass", "amount": 1}]}})",
           kRoute)),
       1,
       "StationProject: costs glass, which is not in the level's catalogue (wood, metal)"},
      {"CheckAStationNoWorkerReaches",
       {"check", "--scene", scene},
       sceneOf(SmallLevel(R"(, "fields": {"Station": {"workerDeliveryAllowed": false}})", kRoute)),
       1,
       "station 'Level/Stations/Hill': no worker can reach it (workers cannot be brought to it and none start there)"},
      {"CheckAnObjectiveNamingAMissingStation",
       {"check", "--scene", scene},
       sceneOf(SmallLevel("", R"({"station0": "Level/Stations/Sawmill", "station1": "Level/Stations/Lake"})")),
       2,
       "component 'GameObjective', field 'station1': no object at 'Level/Stations/Lake'"},
      {"CheckAnObjectiveNamingOneStation",
       {"check", "--scene", scene},
       sceneOf(SmallLevel("", R"({"station0": "Level/Stations/Sawmill"})")),
       1,
       "GameObjective names only station0 'Level/Stations/Sawmill'; a route objective needs both"},
  };
}

class CommandLineRunTest : public ::testing::TestWithParam<CliCase> {};

TEST_P(CommandLineRunTest, EndsWithAClearMessageAndTheRightExitCode) {
  const CliCase& c = GetParam();
  testing_support::TempDir dir;
  auto expand = [&](std::string text) {
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at))
      text.replace(at, 5, dir.path().string());
    return text;
  };
  for (const auto& [name, content] : c.files) {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name, std::ios::binary) << content;
  }
  if (c.prepare) c.prepare(dir.path());
  std::vector<std::string> args;
  for (const auto& a : c.args) args.push_back(expand(a));

  const Outcome outcome = RunProgram(args, dir.path(), c.fileSizeLimit);
  EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
  const std::string& shown = c.exitCode == 0 ? outcome.out : outcome.err;
  EXPECT_NE(shown.find(expand(c.message)), std::string::npos) << shown.substr(0, 2000);
  if (c.after) c.after(dir.path());
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandLineRunTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace app
