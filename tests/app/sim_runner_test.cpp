/*
 * Follows a simulation run from its command line to its JSON result. The command line and the
 * input script are parsed first, each refusing bad input with an exact message; a ScriptPlayer
 * then turns the script into pointer and keyboard input as time advances, and SimRunner plays a
 * scene and writes out frames, events and dumped objects. JsonDifferences compares two such
 * documents. Tests that need a script on disk write it to a temporary folder and pass its path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/lib/cli_options.h"
#include "app/lib/input_script.h"
#include "app/lib/json_diff.h"
#include "app/lib/sim_runner.h"
#include "tests/support/temp_dir.h"

namespace app {
namespace {

DataFolders SourceData() { return ResolveDataFolders(""); }

// Runs the Demo scene for 1.5 seconds. A failed run is recorded as a test failure, but the
// function still returns whatever is in result, so callers go on to their own checks.
nlohmann::ordered_json RunDemo(std::uint64_t seed, const std::string& script = "") {
  SimSettings settings;
  settings.scene = "Demo";
  settings.seed = seed;
  settings.seconds = 1.5f;
  settings.script = script;
  // One component of an object, a whole object, and a path that matches nothing, which must come
  // out as null and not fail the run.
  settings.dump = {"Demo/Counter:DemoCounter", "Demo/Cycler", "Missing/Object"};
  nlohmann::ordered_json result;
  std::string error;
  EXPECT_TRUE(SimRunner(settings, SourceData()).Run(result, &error)) << error;
  return result;
}

TEST(SimRunnerTest, TheSameSeedAndScriptGiveTheSameJsonEveryRun) {
  testing_support::TempDir dir;
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // run opens it.
  std::ofstream(dir / "script.json") << R"({"actions": [{"at": 0.25, "do": "click", "object": "Canvas/TapButton"}]})";
  const auto script = (dir / "script.json").string();
  const auto first = RunDemo(3, script);
  // Comparing the printed text of ordered JSON makes the order of keys count as well as the
  // values.
  EXPECT_EQ(first.dump(), RunDemo(3, script).dump());
  // The count shows that the click reached its button, so the equal runs above were not equal
  // merely because the script did nothing.
  EXPECT_EQ(first["dump"]["Demo/Counter:DemoCounter"]["fields"]["count"], 1);
  EXPECT_TRUE(first["dump"]["Missing/Object"].is_null());
  // 1.5 seconds at 60 frames a second, the rate used when settings leave it alone.
  EXPECT_EQ(first["frames"], 90);
}

TEST(SimRunnerTest, AScriptActionAimedAtNothingIsReportedAndSkipped) {
  testing_support::TempDir dir;
  std::ofstream(dir / "script.json") << R"({"actions": [{"at": 0.1, "do": "click", "object": "Nowhere"}]})";
  const auto result = RunDemo(1, (dir / "script.json").string());
  // RunDemo has already required the run to succeed, so a lost target costs one warning and
  // nothing more. The ASSERT guards the indexing below.
  ASSERT_EQ(result["events"].size(), 1u);
  EXPECT_EQ(result["events"][0]["level"], "warning");
  EXPECT_NE(result["events"][0]["message"].get<std::string>().find("cannot find 'Nowhere'"), std::string::npos);
}

TEST(SimRunnerTest, AnUnknownSceneIsAnError) {
  SimSettings settings;
  settings.scene = "NoSuchLevel";
  nlohmann::ordered_json result;
  std::string error;
  EXPECT_FALSE(SimRunner(settings, SourceData()).Run(result, &error));
  EXPECT_NE(error.find("NoSuchLevel"), std::string::npos) << error;
}

TEST(CommandLineTest, RefusesBadArgumentsWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Messages are compared whole, so rewording one in the parser means changing it here too. Values
  // are refused both for not being numbers (x1) and for being out of range (0 frames a second).
  const Case cases[] = {
      {{}, "no command given"},
      {{"fly"}, "unknown command 'fly'"},
      {{"sim"}, "sim needs --scene"},
      {{"sim", "--scene"}, "option --scene needs a value"},
      {{"sim", "--scene", "Demo", "--fps", "0"}, "bad value '0' for --fps"},
      {{"sim", "--scene", "Demo", "--seed", "x1"}, "bad value 'x1' for --seed"},
      {{"sim", "--scene", "Demo", "--speed", "2"}, "unknown option '--speed'"},
      {{"render", "--scene", "Demo"}, "render needs --out FILE.png"},
  };
  for (const Case& c : cases) {
    auto parsed = ParseCommandLine(c.args);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.error, c.error);
  }
  auto ok = ParseCommandLine({"sim", "--scene", "Demo", "--dump", "A,B:Text", "--seconds", "1.5"});
  ASSERT_TRUE(ok.options) << ok.error;
  // Commas separate the dump targets, while the part after a colon stays with its path.
  EXPECT_EQ(ok.options->dump, (std::vector<std::string>{"A", "B:Text"}));
  EXPECT_FLOAT_EQ(ok.options->seconds, 1.5f);
}

TEST(InputScriptTest, RefusesMalformedActionsNamingTheAction) {
  // Actions are numbered from 0. In the case with two actions the first is valid, which shows that
  // the number names the faulty one and not simply the first.
  const std::pair<const char*, const char*> cases[] = {
      {"[]", "s.json: expected a JSON object with an \"actions\" list, got an array"},
      {R"({"actions": [{"do": "down", "screen": [1, 2]}]})",
       "s.json: action 0: 'at' must be a time in seconds, 0 or more (it is missing)"},
      {R"({"actions": [{"at": 1, "do": "tap", "screen": [1, 2]}]})",
       "s.json: action 0: 'do' must be down, move, up, click or type, got \"tap\""},
      {R"({"actions": [{"at": 1, "do": "up", "screen": [1, 2]}, {"at": 2, "do": "up", "world": [1]}]})",
       "s.json: action 1: 'world': expected [x, y], got an array"},
      {R"({"actions": [{"at": 1, "do": "up"}]})",
       "s.json: action 0: needs \"object\": path, \"world\": [x, y] or \"screen\": [x, y]"},
      {R"({"actions": [{"at": 1, "do": "type", "text": 5}]})",
       "s.json: action 0: 'type' needs \"text\": a string, got 5"},
  };
  for (auto [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(ParseInputScript(text, "s.json", &error));
    EXPECT_EQ(error, message);
  }
}

TEST(InputScriptTest, AClickReleasesOneFrameAfterItsPress) {
  std::string error;
  // The actions are listed out of time order on purpose: the move at 0.0 has to be played before
  // the click at 0.5.
  auto script = ParseInputScript(R"({"actions": [{"at": 0.5, "do": "click", "screen": [10, 20]},
                                                 {"at": 0.0, "do": "move", "screen": [1, 1]}]})",
                                 "s", &error);
  ASSERT_TRUE(script) << error;
  std::vector<std::pair<engine::Vec2, bool>> fed;
  // The callbacks find the point an action aims at, receive the pointer, and take an action with a
  // message, which is ignored here.
  ScriptPlayer player(
      *script, [](const ScriptAction& a) { return std::optional<engine::Vec2>(a.point); },
      [&](engine::Vec2 p, bool down) { fed.emplace_back(p, down); }, [](const ScriptAction&, const std::string&) {});
  for (double t : {0.0, 0.25, 0.5, 0.52, 0.54}) player.Advance(t);
  // Each Advance feeds the pointer once, even when no action is due: (1, 1) up at 0.0 and 0.25,
  // (10, 20) down at 0.5, then up at 0.52 and 0.54.
  ASSERT_EQ(fed.size(), 5u);
  EXPECT_EQ(fed[0].first, (engine::Vec2{1, 1}));
  EXPECT_FALSE(fed[1].second);
  EXPECT_TRUE(fed[2].second);
  EXPECT_EQ(fed[2].first, (engine::Vec2{10, 20}));
  // The release comes with the very next Advance, only 0.02 seconds on, so it follows frames and
  // not a fixed delay.
  EXPECT_FALSE(fed[3].second);
  EXPECT_TRUE(player.finished());
}

TEST(InputScriptTest, TypedTextGoesToTheKeyboardInItsTurnAndLeavesThePointerAlone) {
  std::string error;
  auto script = ParseInputScript(R"({"actions": [{"at": 0.0, "do": "down", "screen": [4, 4]},
                                                 {"at": 0.5, "do": "type", "text": "help\n"}]})",
                                 "s", &error);
  ASSERT_TRUE(script) << error;
  std::vector<bool> fed;
  std::vector<std::string> typed;
  ScriptPlayer player(
      *script, [](const ScriptAction& a) { return std::optional<engine::Vec2>(a.point); },
      [&](engine::Vec2, bool down) { fed.push_back(down); }, [](const ScriptAction&, const std::string&) {},
      [&](const std::string& text) { typed.push_back(text); });
  player.Advance(0.0);
  EXPECT_TRUE(typed.empty());
  player.Advance(0.5);
  EXPECT_EQ(typed, std::vector<std::string>{"help\n"});
  // The pointer is fed on both calls and stays down through the typing, since only a pointer
  // action may change it.
  EXPECT_EQ(fed, (std::vector<bool>{true, true}));
}

TEST(JsonDiffTest, NamesEveryDifferenceByItsPath) {
  auto expected = nlohmann::ordered_json::parse(R"({"a": {"b/c": 1, "gone": true}, "list": [1, 2], "same": "x"})");
  auto actual = nlohmann::ordered_json::parse(R"({"a": {"b/c": 2, "extra": null}, "list": [1], "same": "x"})");
  // Paths are JSON Pointers, where a slash inside a key is written ~1; otherwise b/c would read as
  // c inside b. An extra key is reported even when its value is null, and a list of another length
  // gives a single line for the list itself.
  EXPECT_EQ(JsonDifferences(expected, actual),
            (std::vector<std::string>{"/a/b~1c: expected 1, got 2", "/a/gone: missing (expected true)",
                                      "/a/extra: unexpected null", "/list: expected 2 elements, got 1"}));
  EXPECT_TRUE(JsonDifferences(expected, expected).empty());
}

}  // namespace
}  // namespace app
