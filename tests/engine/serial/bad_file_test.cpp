/*
 * Writes broken scene and template files, asks SceneManager to load them and checks that the load
 * fails with a message leading to the mistake. The main table pairs each broken input with the
 * message it must give, and its test also checks that a scene loaded beforehand survives
 * untouched. Separate tests cover extreme nesting, binary bytes and a scene that does not exist.
 * Files have to be written before the load that reads them, and the expected paths come from the
 * same fixture helpers that place the files.
 */
#include "tests/engine/serial/serial_fixture.h"

namespace engine::serial_test {
namespace {

// A scene file "Bad" (after an object that would wake if anything did), the templates it uses,
// and the message it must be refused with. {scene} and {templates} stand for the real paths.
struct BadFileCase {
  const char* name;
  // An array given here needs at least one element: its opening bracket is cut off and the rest is
  // joined after another object and a comma.
  const char* objects;  // the "objects" array, or a whole file when it starts with '!'
  // Pairs of template name and JSON text, written to disk before the scene is loaded.
  std::vector<std::pair<const char*, const char*>> templates;
  // Looked for inside the error, so it may leave off the end, as InvalidJsonInATemplate does with
  // the parser's own wording.
  const char* message;
};

// Shared by the override cases: a Station at the root, a Probe on Roof and a Worker on Door, so an
// override can name a wrong path, a wrong component or a wrong field.
const std::pair<const char*, const char*> kStation = {"t/station", R"({"components": [{"type": "Station"}],
                    "children": [{"name": "Roof", "components": [{"type": "Probe"}]},
                                 {"name": "Door", "components": [{"type": "Worker"}]}]})"};

const BadFileCase kBadFiles[] = {
    {"UnknownComponentType",
     R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Statoin"}]}]}])",
     {},
     "{scene}: object 'A/B': unknown component type 'Statoin'"},
    {"UnknownObjectKey",
     R"([{"name": "A", "positon": [1, 2]}])",
     {},
     "{scene}: object 'A': unknown key 'positon' (known keys: name, parent, template, position, rotation, scale, "
     "active, fields, components, children, overrides)"},
    {"UnknownComponentKey",
     R"([{"name": "A", "components": [{"type": "Station", "field": {}}]}])",
     {},
     "{scene}: object 'A', component 'Station': unknown key 'field' (known keys: type, enabled, fields)"},
    {"BadTransform",
     R"([{"name": "A", "rotation": "left"}])",
     {},
     R"({scene}: object 'A': 'rotation': expected a number (degrees about z) or [x, y, z], got "left")"},
    {"PositionBeyondFloats",
     R"([{"name": "A", "position": [1e308, 0]}])",
     {},
     "{scene}: object 'A': 'position': expected [x, y] or [x, y, z], got an array (item 0 is 1e+308, beyond the "
     "float range)"},
    {"PositionOfAString",
     R"([{"name": "A", "scale": [1, "NaN"]}])",
     {},
     R"({scene}: object 'A': 'scale': expected [x, y] or [x, y, z], got an array (item 1 is "NaN", not a number))"},
    {"MissingName",
     R"([{"name": "A", "children": [{"components": []}]}])",
     {},
     "{scene}: object 'A/#0': missing 'name'"},
    {"FieldsOnAPlainObject",
     R"([{"name": "A", "fields": {"Station": {}}}])",
     {},
     "{scene}: object 'A': 'fields' is for template instances; a plain object lists its values in 'components'"},
    {"UnknownFieldInAnOverride",
     R"([{"name": "S", "template": "t/station", "fields": {"Station": {"wrokTime": 1}}}])",
     {kStation},
     "{scene}: object 'S', component 'Station', field 'wrokTime': no such field (fields: workTime, capacity, next)"},
    {"BadValueInATemplate",
     R"([{"name": "S", "template": "t/broken"}])",
     {{"t/broken", R"({"components": [{"type": "Station", "fields": {"workTime": "abc"}}]})"}},
     R"({templates}/t/broken.json: object 'broken', component 'Station', field 'workTime': expected a number, got "abc")"},
    {"UnresolvedReference",
     R"([{"name": "W", "components": [{"type": "Worker", "fields": {"home": "Stations/X"}}]}])",
     {},
     "{scene}: object 'W', component 'Worker', field 'home': no object at 'Stations/X'"},
    {"AmbiguousReference",
     R"([{"name": "A"}, {"name": "A"}, {"name": "P", "components": [{"type": "Probe", "fields": {"target": "A"}}]}])",
     {},
     "{scene}: object 'P', component 'Probe', field 'target': 'A' is ambiguous: 2 objects match"},
    {"ReferenceWithoutTheComponent",
     R"([{"name": "Plain"}, {"name": "W", "components": [{"type": "Worker", "fields": {"home": "Plain"}}]}])",
     {},
     "{scene}: object 'W', component 'Worker', field 'home': expected an object with a 'Station' component, 'Plain' "
     "has none"},
    {"ReferenceWithoutTheNamedComponent",
     R"([{"name": "Plain"}, {"name": "P", "components": [{"type": "Probe", "fields": {"target": "Plain:Station"}}]}])",
     {},
     "{scene}: object 'P', component 'Probe', field 'target': object 'Plain' has no component 'Station'"},
    {"BadReferenceInAnOverride",
     R"([{"name": "S", "template": "t/station", "overrides": {"Door": {"fields": {"Worker": {"home": "Roof"}}}}}])",
     {kStation},
     "{scene}: object 'S/Door', component 'Worker', field 'home': no object at 'Roof'"},  // scene paths, not the
                                                                                          // instance's
    {"UnknownTemplate",
     R"([{"name": "S", "template": "t/nope"}])",
     {},
     "{scene}: object 'S': unknown template 't/nope' (no file {templates}/t/nope.json)"},
    {"InvalidTemplateName",
     R"([{"name": "S", "template": "../secrets"}])",
     {},
     "{scene}: object 'S': '../secrets' is not a valid template name"},
    {"TemplateCycle",
     R"([{"name": "S", "template": "t/a"}])",
     {{"t/a", R"({"children": [{"template": "t/b"}]})"},
      {"t/b", R"({"children": [{"name": "again", "template": "t/a"}]})"}},
     "{templates}/t/b.json: object 'a/b/again': template cycle: t/a -> t/b -> t/a"},
    {"TemplateOfItself",
     R"([{"name": "S", "template": "t/self"}])",
     {{"t/self", R"({"template": "t/self"})"}},
     "{templates}/t/self.json: object '(t/self)': template cycle: t/self -> t/self"},
    {"InvalidJson",
     "!{\n  \"scene\": \"Bad\",\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
     {},
     "{scene}: invalid JSON at line 4, column 18: syntax error while parsing object key - unexpected '}'; expected "
     "string literal"},
    {"InvalidJsonInATemplate",
     R"([{"name": "S", "template": "t/cut"}])",
     {{"t/cut", "{\"name\": "}},
     "{templates}/t/cut.json: invalid JSON at line 1, column 10"},
    {"UnknownOverridePath",
     R"([{"name": "S", "template": "t/station", "overrides": {"Rof": {"active": false}}}])",
     {kStation},
     "{scene}: object 'S': override: no object at 'Rof'"},
    {"OverrideOfAMissingComponent",
     R"([{"name": "S", "template": "t/station", "overrides": {"Roof": {"fields": {"Worker": {}}}}}])",
     {kStation},
     "{scene}: object 'S/Roof': no component 'Worker' to give values to (it has: Probe)"},
    {"UnknownParent",
     R"([{"name": "X", "parent": "Nowhere"}])",
     {},
     "{scene}: object 'X': parent: no object at 'Nowhere' (a parent must come earlier in the file)"},
    {"ParentBelowTheTop",
     R"([{"name": "A", "children": [{"name": "B", "parent": "A"}]}])",
     {},
     "{scene}: object 'A/B': 'parent' is only for top-level scene objects"},
    {"WrongSceneName", R"(!{"scene": "Other", "objects": []})", {}, "{scene}: declares scene 'Other', not 'Bad'"},
    {"NotASceneFile", R"(![{"name": "A"}])", {}, "{scene}: a scene file must be an object, got an array"},
};

class BadFileTest : public SerialTest, public ::testing::WithParamInterface<BadFileCase> {
 protected:
  // Takes the text by value because it is edited in place. The paths depend on the fixture's
  // directory, so they can only be filled in while a test runs.
  std::string Expand(std::string text) const {
    auto replace = [&](const std::string& key, const std::string& value) {
      // The search goes on behind the inserted value, so a path that happened to contain the key
      // could not make the loop run forever.
      for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    };
    replace("{scene}", ScenePath("Bad"));
    replace("{templates}", (dir_ / "templates").string());
    return text;
  }
};

TEST_P(BadFileTest, IsRefusedWithOneClearMessageAndThePreviousSceneIsKept) {
  const BadFileCase& c = GetParam();
  WriteScene("Good", R"([{"name": "GoodRoot", "components": [{"type": "Station"}]}])");
  Load("Good");
  // Counted before the bad load; the same number afterwards shows that no half-built objects were
  // left behind.
  const std::size_t objects = runtime_.liveObjectCount();

  std::string objectsText = c.objects;
  if (objectsText.front() == '!') {
    // The '!' is only a marker and is cut off; the rest becomes the whole file, which lets a case
    // break the outer structure as well.
    Write("scenes/Bad.json", objectsText.substr(1));
  } else {
    // Puts Early in front: its text opens the array, and the case's text follows without its own
    // bracket. Early is valid and has a Station, so a loader that built objects as it read would
    // wake it before meeting the mistake.
    WriteScene("Bad", R"([{"name": "Early", "components": [{"type": "Station"}]},)" + objectsText.substr(1));
  }
  for (auto& [name, text] : c.templates) WriteTemplate(name, text);

  std::string error;
  EXPECT_FALSE(SceneManager::LoadSceneNow("Bad", &error));
  EXPECT_NE(error.find(Expand(c.message)), std::string::npos) << error;
  // The whole error must fit on one line, even when it passes on a parser message.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;

  // Gives anything the failed load might have put off until the next frame a chance to show before
  // the checks.
  runtime_.Tick(1.f / 60);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Good");
  EXPECT_NE(GameObject::Find("GoodRoot"), nullptr);
  EXPECT_EQ(runtime_.liveObjectCount(), objects);
  // GoodRoot woke once, and neither Early nor an object from the bad file woke at all.
  EXPECT_EQ(AwakeLog(), std::vector<std::string>{"GoodRoot:Station"});
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Copying or printing a value tree recurses once per level, so a deep one is refused when read,
// whether it sits in a field value, a transform or a template.
TEST_F(SerialTest, ValuesNestedTooDeepAreRefusedWithoutOverflowingTheStack) {
  // The brackets balance, so the depth is the only thing wrong with the text.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  WriteTemplate("t/deep", R"({"components": [{"type": "Probe", "fields": {"steps": )" + deep + "}}]}");
  // Each entry pairs the scene's objects with the file the error must name. The last scene is
  // harmless in itself and reaches the deep value through its template, so the template's path is
  // expected.
  const std::pair<std::string, std::string> cases[] = {
      {R"([{"name": "P", "components": [{"type": "Probe", "fields": {"steps": )" + deep + "}}]}]", ScenePath("Deep")},
      {R"([{"name": "P", "position": )" + deep + "}]", ScenePath("Deep")},
      {R"([{"name": "P", "template": "t/deep"}])", TemplatePath("t/deep")},
  };
  for (const auto& [objects, file] : cases) {
    WriteScene("Deep", objects);
    std::string error;
    EXPECT_FALSE(SceneManager::LoadSceneNow("Deep", &error));
    // The column is left open, as it depends on how much text stands before the brackets.
    EXPECT_NE(error.find(file + ": invalid JSON at line 1, column "), std::string::npos) << error;
    EXPECT_NE(error.find("arrays and objects are nested more than 256 deep"), std::string::npos) << error;
  }
}

TEST_F(SerialTest, BytesOfABinaryFileAreQuotedPrintably) {
  // 0xFE cannot occur in UTF-8, so parsing fails at once. The bytes after it are an escape
  // sequence that would act on a terminal if the message repeated it raw.
  WriteScene("Binary", "\xfe\x1b[2J");
  std::string error;
  EXPECT_FALSE(SceneManager::LoadSceneNow("Binary", &error));
  EXPECT_NE(error.find(ScenePath("Binary") + ": invalid JSON at line 1, column "), std::string::npos) << error;
  EXPECT_NE(error.find("\\xFE"), std::string::npos) << error;
  // Allows 0x20 to 0x7E, which rules out escape characters, line breaks and bytes above ASCII.
  // Where char is signed, 0xFE is negative and fails the first comparison.
  EXPECT_TRUE(std::all_of(error.begin(), error.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) << error;
}

TEST_F(SerialTest, AMissingSceneIsNamedWithTheScenesThereAre) {
  std::string error;
  EXPECT_FALSE(SceneManager::LoadSceneNow("Missing", &error));
  // Compared in full, with no scene file written yet, so the list of names reads "none".
  EXPECT_EQ(error, ScenePath("Missing") + ": no such scene (scenes: none)");
  WriteScene("Other", "[]");
  WriteScene("Another", "[]");
  EXPECT_FALSE(SceneManager::LoadSceneNow("Missing", &error));
  // The names come out sorted, not in the order the files were written. The same string is passed
  // again, so the new message must replace the old one.
  EXPECT_EQ(error, ScenePath("Missing") + ": no such scene (scenes: Another, Other)");
}

}  // namespace
}  // namespace engine::serial_test
