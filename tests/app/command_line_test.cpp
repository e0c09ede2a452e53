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

#include "app/lib/edit_scene_text.h"
#include "game/projects/path.h"
#include "tests/support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;  // 128 + signal when the program was killed
  std::string out, err;
};

// A file that cannot be opened reads as empty text, so a missing output shows up as a failed
// comparison in the caller. Binary mode keeps the bytes exactly as written.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program with a time limit (a hang fails the row instead of the suite) and, when
// given, a file-size limit.
Outcome RunProgram(const std::vector<std::string>& args, const fs::path& dir, rlim_t fileSizeLimit) {
  // Output goes to files, not pipes, so the parent can simply wait without draining anything. Each
  // run in the same folder overwrites both files, which is why the text is copied into the Outcome
  // before returning.
  const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  const pid_t child = ::fork();
  if (child == 0) {
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    // Zero means no limit. The limit covers every file the program writes, stdout.txt and
    // stderr.txt included. Exceeding it raises SIGXFSZ, which kills a process by default, so a row
    // that expects a normal exit code also proves that the program survives the signal.
    if (fileSizeLimit) {
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::alarm(60);
    // The first entry is the program's own name, by convention. execv takes non-const pointers but
    // does not change the strings, so the casts are harmless, and `args` stays alive in the child
    // until the new program replaces it.
    std::vector<char*> argv{const_cast<char*>(RB_EXECUTABLE)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the list by this null. If it fails, the child leaves at once with 127
    // and never returns into the test code it was forked from.
    argv.push_back(nullptr);
    ::execv(RB_EXECUTABLE, argv.data());
    ::_exit(127);
  }
  // Once the child has ended, both output files are complete and can be read.
  int status = 0;
  ::waitpid(child, &status, 0);
  Outcome outcome;
  // The alarm stays armed across execv, so a hang ends in SIGALRM, which is 14 on Linux, and is
  // reported as 128 + 14 = 142. No row expects that code, so the row fails.
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = ReadAll(out);
  outcome.err = ReadAll(err);
  return outcome;
}

// Nested(3) gives "[[[]]]", which is valid JSON, so only its depth can be refused.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Both arguments are pasted in unescaped: `name` must be plain text and `objects` a complete JSON
// array.
std::string SceneWith(const std::string& name, const std::string& objects) {
  return R"({"scene": ")" + name + R"(", "objects": )" + objects + "}";
}

// A small level on the shipped templates; `hill` is the Hill station's instance keys and
// `objective` the GameObjective's fields.
std::string SmallLevel(const std::string& hill, const std::string& objective) {
  // `hill` is pasted right after the template's value, so it is either empty or starts with a
  // comma; `objective` must be a whole JSON object. With an empty `hill` and kRoute the level
  // passes `check`, so each authoring row below breaks just one thing in it.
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

// The complete objective: both ends of the route, spelled as the object paths that SmallLevel
// builds.
const char* kRoute = R"({"station0": "Level/Stations/Sawmill", "station1": "Level/Stations/Hill"})";

// Rows fill this in by position, so the order of the fields matters and a new one belongs at the
// end with a default. A row's files are written first, then `prepare`, the program and `after` run
// in that order. "{dir}" is replaced in `args` and `message`, but not in the contents of `files`.
struct CliCase {
  // Becomes part of the test's name, so it must be unique within its table and hold only letters,
  // digits and underscores.
  std::string name;
  std::vector<std::string> args;                           // "{dir}" stands for the row's own folder
  std::vector<std::pair<std::string, std::string>> files;  // written into the folder first
  int exitCode;
  std::string message;  // part of stderr, or of stdout when the exit code is 0
  std::function<void(const fs::path&)> prepare = {};
  // In bytes; 0 leaves the size unlimited.
  rlim_t fileSizeLimit = 0;
  std::function<void(const fs::path&)> after = {};  // what must hold of the folder afterwards
};

std::vector<CliCase> Cases() {
  // The placeholders stay in the rows because a row's folder exists only once its test runs.
  const std::string script = "{dir}/script.json", scene = "{dir}/scene.json";
  // The file name must match the end of `script`, and several expected messages quote it too.
  auto scriptOf = [&](const std::string& text) {
    return std::vector<std::pair<std::string, std::string>>{{"script.json", text}};
  };
  // The same for `scene`: the file name has to stay in step with that path.
  auto sceneOf = [&](const std::string& text) {
    return std::vector<std::pair<std::string, std::string>>{{"scene.json", text}};
  };
  // In DeepFieldValue, 106 characters with six open brackets come before the nested value. Its
  // 251st bracket is therefore level 257, the first one over the limit, and sits at column 106 +
  // 251 = 357. Changing that row's scene text moves the column. In ScriptNumberTooLarge, 20
  // characters come before 1e400, hence column 21.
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
         // resize_file needs an existing file. The temporary stream closes at the end of this
         // statement, so the file is there for the next one.
         std::ofstream(dir / "script.json") << " ";
         // 17 << 20 is 17825792 bytes, 1 MiB over the limit of 16777216, reached without writing
         // that much data.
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
       {"sim", "--scene", "Level6", "--dump", "Level", "--out", "{dir}/out.json"},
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
      {"PlayUnknownScene", {"play", "--scene", "Level99"}, {}, 2, "no such scene (scenes: Demo, Level1"},
      {"SimUnknownScene", {"sim", "--scene", "Level99"}, {}, 2, "no such scene (scenes: Demo, Level1"},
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

// The track editor run from scripts over Level6: what it saves must load, pass `check` and
// follow its paths.
const fs::path kLevel6 = fs::path(RB_SOURCE_DATA_DIR) / "scenes" / "Level6.json";
// Used to look the track up in saved files and dumps. The scripts in EditCases spell the same path
// out inside their raw strings, so a rename has to change both.
const std::string kHomeHill = "Level/Tracks/HomeHill";

// Follows the steps from the scene's root to the object's entry and returns a copy, because the
// parsed scene ends with this function.
engine::Json SavedEntry(const fs::path& file, const std::string& object) {
  const engine::Json scene = engine::Json::parse(ReadAll(file));
  const auto steps = FindObjectEntry(scene, object);
  // A null value stands for an object that the scene does not have.
  if (!steps) return nullptr;
  const engine::Json* entry = &scene;
  // A step with an index of 0 or more goes into an array; a negative index means the step is a key
  // in an object.
  for (const JsonStep& step : *steps) entry = step.index >= 0 ? &(*entry)[step.index] : &(*entry)[step.key];
  return *entry;
}

// Rebuilds the path from the object's PathCreator as stored in the file, without recomputing its
// control points. An object without that component gives a path with no points.
game::PathT SavedPath(const fs::path& file, const std::string& object) {
  game::PathT path;
  const engine::Json entry = SavedEntry(file, object);
  for (const auto& component : entry["components"])
    if (component["type"] == "PathCreator") {
      for (const auto& p : component["fields"]["path"]["points"]) path.points.push_back({p[0], p[1]});
      // A flag left out of the file counts as false, here and on the next line.
      path.isClosed = component["fields"]["path"].value("isClosed", false);
      path.autoSetControlPoints = component["fields"]["path"].value("autoSetControlPoints", false);
    }
  return path;
}

// Loads the saved scene: `check` finds nothing wrong, and the track's way points are its path
// sampled at its rail spacing, ending at its last anchor, with its length along them.
void ExpectSavedTrackFollowsItsPath(const fs::path& dir, const std::string& track) {
  // The name is the one EditCases passes as --out, so this works only after a row that saved
  // there.
  const fs::path saved = dir / "Level6.json";
  const Outcome check = RunProgram({"check", "--scene", saved.string()}, dir, 0);
  EXPECT_EQ(check.exitCode, 0) << check.err;
  // Zero seconds dumps the track as loading built it, before any time is simulated.
  const Outcome sim = RunProgram({"sim", "--scene", saved.string(), "--seconds", "0", "--dump",
                                  track + ":Track," + track + ":RailCreator", "--out", (dir / "dump.json").string()},
                                 dir, 0);
  // Stops here on failure, since there may be no dump to parse.
  ASSERT_EQ(sim.exitCode, 0) << sim.err;
  const engine::Json dump = engine::Json::parse(ReadAll(dir / "dump.json"))["dump"];
  const engine::Json& fields = dump[track + ":Track"]["fields"];
  // Read from the loaded component, so the expected points follow whatever spacing the track has.
  const float spacing = dump[track + ":RailCreator"]["fields"]["spacing"];
  game::PathT path = SavedPath(saved, track);
  // Automatic control points follow from the anchors, so they are worked out again instead of
  // being taken from the file.
  if (path.autoSetControlPoints) path.AutoSetAllControlPoints();
  std::vector<engine::Vec2> want = path.CalculateEvenlySpacedPoints(spacing);
  // A closed path returns to its start, so its last anchor is point 0; an open one ends at its
  // final point.
  const engine::Vec2 end = path.isClosed ? path[0] : path[path.NumPoints() - 1];
  // Even spacing can stop short of the end. The anchor is added then, but not when the last sample
  // already lies within 1e-4 of it, which would repeat the point.
  if ((want.back() - end).Length() > 1e-4f) want.push_back(end);
  const auto& steps = fields["trackSteps"];
  // The loop indexes both lists with one counter, so a difference in size must end the check here.
  ASSERT_EQ(steps.size(), want.size());
  float length = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(steps[i][0].get<float>(), want[i].x, 2e-3) << i;
    EXPECT_NEAR(steps[i][1].get<float>(), want[i].y, 2e-3) << i;
    // The length is the sum of straight distances between way points, not the length of the true
    // curve. Small differences per point add up, so it is compared more loosely than a single
    // coordinate.
    if (i > 0) length += (want[i] - want[i - 1]).Length();
  }
  EXPECT_NEAR(fields["lengh"].get<float>(), length, 1e-2);
}

// A point on segment `segment` of HomeHill's curve as Level6 ships it, for a script to click.
std::string HomeHillCurvePoint(int segment, float t) {
  // Reads the shipped level, not a saved copy, because the click must land on the curve as it is
  // before the edit.
  game::PathT path = SavedPath(kLevel6, kHomeHill);
  path.AutoSetAllControlPoints();
  const auto p = path.GetPointsInSegment(segment);
  // A segment is an anchor, two control points and an anchor. At t = 0.5 they weigh 1/8, 3/8, 3/8
  // and 1/8.
  const engine::Vec2 at = game::Bezier::EvaluateCubic(p[0], p[1], p[2], p[3], t);
  return "[" + std::to_string(at.x) + ", " + std::to_string(at.y) + "]";
}

std::vector<CliCase> EditCases() {
  // Saving goes to the row's own folder, so the shipped Level6 is never written.
  const std::string script = "{dir}/script.json", out = "{dir}/Level6.json";
  // `actions` is a comma-separated list without brackets; an empty string gives an empty script.
  auto scriptOf = [](const std::string& actions) {
    return std::vector<std::pair<std::string, std::string>>{{"script.json", R"({"actions": [)" + actions + "]}"}};
  };
  // Has no trailing comma because it ends the list, so each action string put before it has to end
  // with one.
  const std::string save = R"({"do": "key", "key": "s", "ctrl": true})";
  // Drags the middle anchor from (0.4, 1.0) to (0.7, 1.6) in two moves. EditUndoesEachChangeInTurn
  // relies on the whole drag being one undo step.
  const std::string dragAnchor3 =
      R"({"do": "down", "handle": {"track": "Level/Tracks/HomeHill", "point": 3}}, {"do": "move", "world": [0.6, 1.3]},
         {"do": "move", "world": [0.7, 1.6]}, {"do": "up", "world": [0.7, 1.6]}, )";
  // The saved HomeHill: its point count, whether it is closed, and one anchor where it must be.
  auto savedHomeHill = [](int points, bool closed, int anchor, engine::Vec2 at) {
    // Captures by value because the check runs long after this helper has returned.
    return [=](const fs::path& dir) {
      const game::PathT path = SavedPath(dir / "Level6.json", kHomeHill);
      // Stops before `anchor` is used as an index into a path of the wrong size.
      ASSERT_EQ(path.NumPoints(), points);
      EXPECT_EQ(path.isClosed, closed);
      EXPECT_NEAR(path[anchor].x, at.x, 2e-3);
      EXPECT_NEAR(path[anchor].y, at.y, 2e-3);
      ExpectSavedTrackFollowsItsPath(dir, kHomeHill);
    };
  };
  // A run over Level6 that plays `actions`, saves, and must say `message`.
  auto saving = [&](const char* name, const std::string& actions, const char* message,
                    std::function<void(const fs::path&)> after) {
    // The empty braces and the 0 fill `prepare` and `fileSizeLimit`, so that `after` lands in its
    // own field. The exit code is 0, so `message` is looked for in stdout.
    return CliCase{name,
                   {"edit", "--scene", "Level6", "--script", script, "--out", out},
                   scriptOf(actions + save),
                   0,
                   message,
                   {},
                   0,
                   std::move(after)};
  };
  // An open path of n segments has 3n + 1 points and a closed one 3n, with anchors at every third
  // index. HomeHill starts with two segments, so 7 points. Adding or splitting a segment gives 10,
  // deleting the middle anchor gives 4, and closing adds a third segment for 9. In the undo row
  // the third undo finds nothing left, since the script made two changes: the drag and the
  // closing.
  return {
      {"EditMovesAnAnchorAndChangesOnlyThatLine",
       {"edit", "--scene", "Level6", "--script", script, "--out", out},
       scriptOf(dragAnchor3 + save),
       0,
       "edit: saved 1 track to {dir}/Level6.json",
       {},
       0,
       [](const fs::path& dir) {
         // Compared as lines of text, not as parsed JSON, so a change of layout or number format
         // elsewhere in the file fails too.
         std::istringstream before(ReadAll(kLevel6)), after(ReadAll(dir / "Level6.json"));
         std::string a, b;
         int differing = 0;
         // When `before` runs out, && stops without reading from `after`, so an extra line is
         // still there for the getline check below.
         while (std::getline(before, a) && std::getline(after, b))
           if (a != b) {
             ++differing;
             // The first point, which the drag leaves alone, shows that the changed line is
             // HomeHill's; the next check finds the moved anchor in it.
             EXPECT_NE(b.find(R"({"type": "PathCreator", "fields": {"path": {"points": [[-2.4, 0.1], )"),
                       std::string::npos)
                 << b;
             EXPECT_NE(b.find("[0.7, 1.6]"), std::string::npos) << b;
           }
         // Zero fails as well: it would mean the drag never reached the file.
         EXPECT_EQ(differing, 1);
         EXPECT_FALSE(std::getline(after, b)) << "the saved file is longer";
         ExpectSavedTrackFollowsItsPath(dir, kHomeHill);
         // The level is still won by its solution.
         fs::create_directories(dir / "case");
         const fs::path solution = fs::path(RB_SOURCE_DATA_DIR) / ".." / "tests" / "levels" / "level6-solution";
         engine::Json level = engine::Json::parse(ReadAll(solution / "case.json"));
         // Points the case at the edited scene, copied in beside it below, instead of the one it
         // names in the source tree.
         level["scene"] = "Level6.json";
         std::ofstream(dir / "case" / "case.json") << level.dump();
         // Copied under its own name, because the case still refers to it by that name.
         fs::copy_file(solution / level["script"].get<std::string>(),
                       dir / "case" / level["script"].get<std::string>());
         fs::copy_file(dir / "Level6.json", dir / "case" / "Level6.json");
         const Outcome run =
             RunProgram({"sim", "--case", (dir / "case").string(), "--out", (dir / "result.json").string()}, dir, 0);
         // Without a successful run there may be no result file to parse.
         ASSERT_EQ(run.exitCode, 0) << run.err;
         EXPECT_EQ(engine::Json::parse(ReadAll(dir / "result.json"))["result"]["outcome"], "won");
       }},
      saving("EditAddsASegmentPastTheEnd", R"({"do": "click", "world": [4.6, 4.4], "shift": true}, )",
             "HomeHill: segment added, 3 segments", savedHomeHill(10, false, 9, {4.6f, 4.4f})),
      saving("EditSplitsASegmentWhereClicked",
             R"({"do": "click", "world": )" + HomeHillCurvePoint(1, 0.5f) + R"(, "shift": true}, )",
             "HomeHill: segment 1 split", savedHomeHill(10, false, 9, {2.6f, 2.9f})),
      saving("EditDeletesTheMiddleAnchorThenRefusesTheLastSegment",
             R"({"do": "click", "handle": {"track": "Level/Tracks/HomeHill", "point": 3}, "button": "right"},
                   {"do": "click", "handle": {"track": "Level/Tracks/HomeHill", "point": 3}, "ctrl": true}, )",
             "HomeHill: a path keeps at least one segment (two when closed)", savedHomeHill(4, false, 3, {2.6f, 2.9f})),
      saving("EditFreesTheControlPointsAndDragsOne",
             R"({"do": "key", "key": "a"}, {"do": "down", "handle": {"track": "Level/Tracks/HomeHill", "point": 2}},
                {"do": "move", "world": [1.5, 3.0]}, {"do": "up", "world": [1.5, 3.0]}, )",
             "HomeHill: control points free to drag", savedHomeHill(7, false, 2, {1.5f, 3.0f})),
      saving("EditUndoesEachChangeInTurn",
             dragAnchor3 + R"({"do": "key", "key": "c"}, {"do": "key", "key": "z", "ctrl": true},
                              {"do": "key", "key": "z", "ctrl": true}, {"do": "key", "key": "z", "ctrl": true}, )",
             "edit: nothing to undo", savedHomeHill(7, false, 3, {0.4f, 1.0f})),
      saving("EditClosesAPath", R"({"do": "key", "key": "c"}, )", "HomeHill: closed",
             savedHomeHill(9, true, 6, {2.6f, 2.9f})),
      saving("EditGivesAPlainTrackAPath", R"({"do": "click", "world": [4.8, 1.15]}, {"do": "key", "key": "p"}, )",
             "HillLake: now drawn as a path of 4 points",
             [](const fs::path& dir) {
               // HillLake has no path at first. Pressing "p" must give it one and remove what drew
               // the track before: the list of objects that appear with it, and its rail children.
               const engine::Json entry = SavedEntry(dir / "Level6.json", "Level/Tracks/HillLake");
               EXPECT_FALSE(entry["fields"]["Track"].contains("objectsAppearWithTrack"));
               // Searches the children's whole text, so "Rail" in a name or template at any depth
               // fails the row. Having no children at all passes.
               EXPECT_FALSE(entry.contains("children") && entry["children"].dump().find("Rail") != std::string::npos);
               // Four points are one open segment. The comparison that follows covers the whole
               // component, so RailCreator must come second in the list and have just these two
               // fields.
               EXPECT_EQ(SavedPath(dir / "Level6.json", "Level/Tracks/HillLake").NumPoints(), 4);
               // The rails keep the width the track was drawn with.
               EXPECT_EQ(
                   entry["components"][1],
                   engine::Json::parse(R"({"type": "RailCreator", "fields": {"spacing": 0.25, "roadWidth": 0.3}})"));
               ExpectSavedTrackFollowsItsPath(dir, "Level/Tracks/HillLake");
             }),
      {"EditUnknownScene",
       {"edit", "--scene", "Level99", "--script", script},
       scriptOf(""),
       2,
       "no such scene (scenes: Demo"},
      {"EditNeedsAScene", {"edit", "--script", script}, scriptOf(""), 2, "edit needs --scene"},
      {"EditOptionOfAnotherCommand", {"edit", "--scene", "Level6", "--seed", "2"}, {}, 2, "edit does not take --seed"},
      {"EditBadScriptAction",
       {"edit", "--scene", "Level6", "--script", script},
       scriptOf(R"({"do": "key", "key": "q"})"),
       2,
       "script.json: action 0: 'key' must be c, a, p, s, z or tab, got \"q\""},
      {"EditHandleThatDoesNotExist",
       {"edit", "--scene", "Level6", "--script", script, "--out", out},
       scriptOf(R"({"do": "down", "handle": {"track": "Level/Tracks/HomeHill", "point": 7}})"),
       2,
       "edit: action 0: 'Level/Tracks/HomeHill' has no path point 7"},
      {"EditOutputThatCannotBeWritten",
       {"edit", "--scene", "Level6", "--script", script, "--out", "{dir}/missing/Level6.json"},
       scriptOf(dragAnchor3 + save),
       2,
       "not saved: {dir}/missing/Level6.json: cannot be written: No such file or directory"},
  };
}

// One test body serves both tables, so a new case needs only a row.
class CommandLineRunTest : public ::testing::TestWithParam<CliCase> {};

TEST_P(CommandLineRunTest, EndsWithAClearMessageAndTheRightExitCode) {
  const CliCase& c = GetParam();
  testing_support::TempDir dir;
  auto expand = [&](std::string text) {
    // Replaces each "{dir}", 5 characters long, and searches on from where the path was put in.
    // The folder's path must not contain "{dir}" itself, or the search would keep finding it.
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at))
      text.replace(at, 5, dir.path().string());
    return text;
  };
  for (const auto& [name, content] : c.files) {
    // Lets a row name a file in a subfolder, such as case/case.json.
    fs::create_directories((dir / name).parent_path());
    // The temporary stream closes at the end of the statement, so the contents are on disk before
    // the program starts.
    std::ofstream(dir / name, std::ios::binary) << content;
  }
  // Runs after the files are written, so it can build on them.
  if (c.prepare) c.prepare(dir.path());
  std::vector<std::string> args;
  for (const auto& a : c.args) args.push_back(expand(a));

  const Outcome outcome = RunProgram(args, dir.path(), c.fileSizeLimit);
  // Does not stop the test, so a wrong exit code still gets its message compared, which usually
  // explains it.
  EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
  // Errors must arrive on stderr and results on stdout; the right text on the wrong stream fails.
  const std::string& shown = c.exitCode == 0 ? outcome.out : outcome.err;
  // The message is expanded too, since some name a file in the row's folder. A failure prints at
  // most 2000 characters.
  EXPECT_NE(shown.find(expand(c.message)), std::string::npos) << shown.substr(0, 2000);
  // Comes last because it may run the program again in this folder, replacing stdout.txt and
  // stderr.txt; the first run's text is already in memory.
  if (c.after) c.after(dir.path());
}

// The lambda names each test after its row instead of a number, so a failure or a filter can point
// at it.
INSTANTIATE_TEST_SUITE_P(Rows, CommandLineRunTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(EditRows, CommandLineRunTest, ::testing::ValuesIn(EditCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace app
