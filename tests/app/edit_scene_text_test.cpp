/*
 * Checks edits made directly on a scene file's text: finding where a value stands, writing a path
 * as JSON and patching tracks in place. PatchSceneText takes the whole text and a list of
 * TrackEdits, and gives back the new text, or nothing and a reason in the error string. The patch
 * tests share the constant kScene, so each starts from the same text. Simple replacements are
 * compared byte for byte, larger rewrites as parsed JSON, where spacing does not count.
 */
#include "app/lib/edit_scene_text.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

// A step is either a key or, with an empty key, an index into an array. For example a, b, index 1,
// c walks to the object after the 1 in "b" and lands on "[2, 3]". The result must be the exact
// source text, so a string keeps its quotes and escapes.
TEST(EditSceneTextTest, FindsTheTextOfAValue) {
  const std::string text = R"({"a": {"s": "x}\"]", "b": [1, {"c": [2, 3]}, true]}, "d": null, "e": -1.5e3})";
  struct Case {
    std::vector<JsonStep> steps;
    std::string want;  // empty: not there
  };
  const Case cases[] = {
      {{{"a"}, {"b"}, {"", 1}, {"c"}}, "[2, 3]"},
      {{{"a"}, {"b"}, {"", 2}}, "true"},
      {{{"a"}, {"s"}}, R"("x}\"]")"},  // brackets inside a string do not end anything
      {{{"d"}}, "null"},
      {{{"e"}}, "-1.5e3"},
      {{{"a"}, {"b"}, {"", 3}}, ""},
      {{{"missing"}}, ""},
      {{{"a"}, {"", 0}}, ""},  // an index into an object
  };
  // A step that leads nowhere, such as index 3 in an array of three or an index into an object,
  // gives no span and does not throw.
  for (const Case& c : cases) {
    const auto span = FindValueSpan(text, c.steps);
    if (c.want.empty()) {
      EXPECT_FALSE(span) << c.steps.front().key;
      continue;
    }
    ASSERT_TRUE(span) << c.want;
    // The span is half open: end is one past the last character, so end - begin is the length.
    EXPECT_EQ(text.substr(span->begin, span->end - span->begin), c.want);
  }
}

// Numbers are rounded to three decimals and lose their trailing zeros, but keep one digit after
// the point: -1.6414 becomes -1.641 and 0.00001 becomes 0.0. The tiny negative -0.0002 must also
// come out as 0.0, without a minus sign.
TEST(EditSceneTextTest, APathIsOneLineInTheFilesStyle) {
  game::PathT path;
  path.points = {{-2.4f, 0.1f}, {-1.6414f, 0.19f}, {0.00001f, -0.0002f}, {2.6f, 2.9f}};
  path.autoSetControlPoints = true;
  EXPECT_EQ(PathJson(path),
            R"({"points": [[-2.4, 0.1], [-1.641, 0.19], [0.0, 0.0], [2.6, 2.9]], "autoSetControlPoints": true})");
  // With both extra arguments true, isClosed and autoSetControlPoints are written even though they
  // are false. The call above leaves isClosed out.
  path.autoSetControlPoints = false;
  EXPECT_EQ(
      PathJson(path, true, true),
      R"({"points": [[-2.4, 0.1], [-1.641, 0.19], [0.0, 0.0], [2.6, 2.9]], "isClosed": false, "autoSetControlPoints": false})");
}

// A scene with a track drawn as a path, one whose path is given to its template's component, one
// without a path and hand-placed pieces, and an object placed by "parent".
const std::string kScene = R"({
  "scene": "Small",
  "objects": [
    {"name": "Level", "children": [
      {"name": "Tracks", "children": [
        {
          "name": "Curved",
          "template": "tracks/rail",
          "components": [{"type": "PathCreator", "fields": {"path": {"points": [[0, 0], [1, 1], [2, 1], [3, 0]], "isClosed": false}}}, {"type": "RailCreator"}]
        },
        {"name": "Given", "template": "tracks/curved", "fields": {"PathCreator": {"path": {"points": [[0, 0], [0, 1], [0, 2], [0, 3]]}}}},
        {
          "name": "Plain",
          "template": "tracks/rail",
          "fields": {"MeshRenderer": {"mesh": {"points": [[0, 0], [4, 0]], "width": 0.3}}, "Track": {"lengh": 4, "objectsAppearWithTrack": ["Level/Tracks/Plain/Rail0"]}},
          "children": [{"name": "Rail0", "position": [1, 0]}, {"name": "Sign"}]
        }
      ]}
    ]},
    {"name": "Late", "parent": "Level/Tracks", "components": [{"type": "PathCreator"}]},
    {"name": "Water", "components": [{"type": "Aqueduct", "fields": {"lengh": 3, "trackSteps": [[0, 0], [3, 0]], "startsBuilt": true}}]}
  ]
})";

// One segment of four points at a height of y. The height tells the new path apart from the one
// already in the scene text.
game::PathT Straight(float y) {
  game::PathT path;
  path.points = {{0, y}, {1, y}, {2, y}, {3, y}};
  return path;
}

// Sets only the object and its path. Tests that need newPath, removedChildren or trackType set
// them on the result.
TrackEdit EditOf(const std::string& object, const game::PathT& path) {
  TrackEdit edit;
  edit.objectPath = object;
  edit.path = path;
  return edit;
}

// The text outside the one replaced span is unchanged, byte for byte.
void ExpectOnlyReplaced(const std::string& before, const std::string& after, const std::string& oldPart,
                        const std::string& newPart) {
  // Finds the first occurrence only, so oldPart has to be long enough not to match earlier in the
  // text.
  const std::size_t at = before.find(oldPart);
  ASSERT_NE(at, std::string::npos) << oldPart;
  EXPECT_EQ(after, before.substr(0, at) + newPart + before.substr(at + oldPart.size()));
}

// The path can stand in two places: in the entry's own PathCreator component (Curved), or under
// "fields" as a value handed to the template's component (Given). Either way only the path
// object's text may change.
TEST(EditSceneTextTest, AnEditedPathReplacesOnlyItsOwnText) {
  struct Case {
    const char* object;
    std::string oldPart, newPart;
  };
  const Case cases[] = {
      {"Level/Tracks/Curved", R"({"points": [[0, 0], [1, 1], [2, 1], [3, 0]], "isClosed": false})",
       // The file named isClosed, so it keeps naming it.
       R"({"points": [[0.0, 2.0], [1.0, 2.0], [2.0, 2.0], [3.0, 2.0]], "isClosed": false})"},
      {"Level/Tracks/Given", R"({"points": [[0, 0], [0, 1], [0, 2], [0, 3]]})",
       R"({"points": [[0.0, 2.0], [1.0, 2.0], [2.0, 2.0], [3.0, 2.0]]})"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto patched = PatchSceneText(kScene, {EditOf(c.object, Straight(2))}, &error);
    ASSERT_TRUE(patched) << c.object << ": " << error;
    ExpectOnlyReplaced(kScene, *patched, c.oldPart, c.newPart);
  }
}

// The length, the list of pieces that appear with the track and the mesh points described the old
// straight track, so they go. The mesh width and the child "Sign" are not made by the path and
// must survive.
TEST(EditSceneTextTest, ATrackGivenAPathDropsWhatThePathNowMakes) {
  TrackEdit edit = EditOf("Level/Tracks/Plain", Straight(0));
  edit.newPath = true;
  edit.removedChildren = {"Rail0"};
  std::string error;
  const auto patched = PatchSceneText(kScene, {edit}, &error);
  ASSERT_TRUE(patched) << error;
  // Everything around the entry is as it was.
  const std::size_t begin = kScene.find("{\n          \"name\": \"Plain\"");
  // This marker starts right after Plain's closing brace. Together with begin it fences off the
  // one entry that may change, and the text on both sides is compared as it stands.
  const std::size_t end = kScene.find("\n      ]}\n    ]},");
  ASSERT_NE(begin, std::string::npos);
  EXPECT_EQ(patched->substr(0, begin), kScene.substr(0, begin));
  EXPECT_TRUE(patched->ends_with(kScene.substr(end))) << *patched;

  const engine::Json entry = engine::Json::parse(*patched)["objects"][0]["children"][0]["children"][2];
  // Both of Track's values are dropped, but the emptied object itself stays.
  EXPECT_EQ(entry["fields"]["Track"], engine::Json::object());
  EXPECT_EQ(entry["fields"]["MeshRenderer"]["mesh"], (engine::Json{{"width", 0.3}}));
  EXPECT_EQ(entry["children"], engine::Json::parse(R"([{"name": "Sign"}])"));
  EXPECT_EQ(entry["components"], engine::Json::parse(R"([
      {"type": "PathCreator", "fields": {"path": {"points": [[0.0, 0.0], [1.0, 0.0], [2.0, 0.0], [3.0, 0.0]]}}},
      {"type": "RailCreator", "fields": {"spacing": 0.25, "roadWidth": 0.3}}])"));
}

// Here the way points sit in a component of the object, not in "fields" beside a template, and
// trackType names that component. It keeps its place and its startsBuilt, and two components are
// added after it, which makes three.
TEST(EditSceneTextTest, AnAqueductOfItsOwnGivenAPathDropsItsWayPoints) {
  TrackEdit edit = EditOf("Water", Straight(0));
  edit.newPath = true;
  edit.trackType = "Aqueduct";
  std::string error;
  const auto patched = PatchSceneText(kScene, {edit}, &error);
  ASSERT_TRUE(patched) << error;
  const engine::Json components = engine::Json::parse(*patched)["objects"][2]["components"];
  ASSERT_EQ(components.size(), 3u);
  EXPECT_EQ(components[0], engine::Json::parse(R"({"type": "Aqueduct", "fields": {"startsBuilt": true}})"));
  EXPECT_EQ(components[1]["type"], "PathCreator");
}

// This edit does not set newPath, yet the leftovers of a hand-placed track are removed as well.
// Once its last child is gone, the "children" key disappears too, while questTrack stays.
TEST(EditSceneTextTest, AnEditedPathTakesAwayTheWayPointsAndPiecesWrittenBesideIt) {
  const std::string scene = R"({"scene": "S", "objects": [{"name": "Listed", "template": "tracks/rail",
    "fields": {"Track": {"trackSteps": [[0, 0], [3, 0]], "objectsAppearWithTrack": ["Listed/Rail0"], "questTrack": true}},
    "components": [{"type": "PathCreator", "fields": {"path": {"points": [[0, 0], [1, 0], [2, 0], [3, 0]]}}}],
    "children": [{"name": "Rail0"}]}]})";
  TrackEdit edit = EditOf("Listed", Straight(1));
  edit.removedChildren = {"Rail0"};
  std::string error;
  const auto patched = PatchSceneText(scene, {edit}, &error);
  ASSERT_TRUE(patched) << error;
  EXPECT_EQ(engine::Json::parse(*patched)["objects"][0],
            engine::Json::parse(R"({"name": "Listed", "template": "tracks/rail",
    "fields": {"Track": {"questTrack": true}},
    "components": [{"type": "PathCreator", "fields": {"path": {"points": [[0.0, 1.0], [1.0, 1.0], [2.0, 1.0], [3.0, 1.0]]}}}]})"));
}

// Late is written at the top level of the file and hangs under Level/Tracks only through "parent",
// so the edit must find it by its place in the scene, not by its nesting in the text. Its
// component has no "fields" either, so both levels have to be created.
TEST(EditSceneTextTest, APathCreatorWithoutAPathGetsOne) {
  std::string error;
  const auto patched = PatchSceneText(kScene, {EditOf("Level/Tracks/Late", Straight(1))}, &error);
  ASSERT_TRUE(patched) << error;
  const engine::Json late = engine::Json::parse(*patched)["objects"][1];
  EXPECT_EQ(late["parent"], "Level/Tracks");
  EXPECT_EQ(late["components"][0]["fields"]["path"]["points"][3], engine::Json::parse("[3.0, 1.0]"));
}

TEST(EditSceneTextTest, RefusesWhatTheFileDoesNotWrite) {
  std::string error;
  // Curved is in the file but has no child called Dust there, so there is no text to patch.
  EXPECT_FALSE(PatchSceneText(kScene, {EditOf("Level/Tracks/Curved/Dust", Straight(0))}, &error));
  EXPECT_EQ(error, "'Level/Tracks/Curved/Dust' is not written in the scene file itself (a template makes it)");
  // The edit list is empty, yet the broken text is still refused, so the text is checked even when
  // there is nothing to change.
  EXPECT_FALSE(PatchSceneText("{\"scene\": ", {}, &error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

}  // namespace
}  // namespace app
