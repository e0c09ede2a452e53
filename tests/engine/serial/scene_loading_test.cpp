/*
 * Tests loading scene files into the active scene and dumping them back to JSON. A test writes a
 * scene into the temporary folder, loads it by scene name or by file path, and then looks at the
 * objects, the active scene's name or the Awake log. Between them they fix the order of a load:
 * objects are created, references are resolved, Awake runs, and Start follows in the first frame.
 */
#include "tests/engine/serial/serial_fixture.h"

namespace engine::serial_test {
namespace {

using SceneLoadingTest = SerialTest;

// Logs without an object name, which sets its entry apart from the "object:Type" entries of Awake
// in the same log. The fixture does not register it, so a test must do so before loading a scene
// that uses it.
class Starter : public Component {
  RB_COMPONENT(Starter)
  void Start() override { AwakeLog().push_back("start"); }
};

// Asks for a load from inside Update, while the runtime is in the middle of a frame. The path must
// be set before the first Tick.
class FileLoader : public Component {
  RB_COMPONENT(FileLoader)
 public:
  std::string file;
  void Update() override { LoadSceneFile(file); }
};

// In the dump's own shape, so loading and dumping it gives the same text back.
constexpr const char* kCanonical = R"({
  "scene": "RoundTrip",
  "objects": [
    {
      "name": "Level",
      "active": true,
      "position": [0.0, 0.0, 0.0],
      "rotation": 0.0,
      "scale": [1.0, 1.0, 1.0],
      "children": [
        {
          "name": "Stations",
          "active": true,
          "position": [1.5, -2.0, 0.0],
          "rotation": 90.0,
          "scale": [2.0, 2.0, 1.0],
          "children": [
            {
              "name": "A",
              "active": true,
              "position": [0.0, 0.0, 0.0],
              "rotation": [10.0, 0.0, 45.0],
              "scale": [1.0, 1.0, 1.0],
              "components": [
                {"type": "Station", "fields": {"workTime": 2.5, "capacity": 3, "next": "Level/Stations/B"}}
              ]
            },
            {
              "name": "B",
              "active": false,
              "position": [3.0, 0.0, 0.0],
              "rotation": 0.0,
              "scale": [1.0, 1.0, 1.0],
              "components": [
                {"type": "ResourceSite", "enabled": false,
                 "fields": {"workTime": 1.0, "capacity": 1, "next": null, "resource": "wood"}}
              ]
            }
          ]
        }
      ]
    },
    {
      "name": "Worker",
      "active": true,
      "position": [0.25, 0.5, 0.0],
      "rotation": 0.0,
      "scale": [1.0, 1.0, 1.0],
      "components": [
        {"type": "Worker", "fields": {"home": "Level/Stations/A", "cart": "Worker",
                                      "route": ["Level/Stations/A", "Level/Stations/B"], "speed": 0.75}}
      ]
    }
  ]
})";

// The scene covers the choices the dump makes: a turn about z alone is a single number but a turn
// about several axes is an array, "enabled" appears where it is false, and an unset reference is
// null. A change to the dump format needs the same change in the canonical text.
TEST_F(SceneLoadingTest, LoadThenDumpGivesTheFileBack) {
  Write("scenes/RoundTrip.json", kCanonical);
  Load("RoundTrip");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "RoundTrip");
  // Both sides are printed with the same indent, so the line breaks of the literal do not matter,
  // only its content.
  EXPECT_EQ(DumpScene(SceneManager::GetActiveScene()).dump(2), Json::parse(kCanonical).dump(2));
}

// Covers the forms a reference can take: a plain path, a path with ":Type" to pick the component,
// "./" for a child, ".." for the parent, and a leading "/" to start at the scene's roots. Loose is
// written at the top level, but its "parent" entry hangs it below Site/Inner, which is why it is
// later found as "Site/Inner/Loose".
TEST_F(SceneLoadingTest, ReferencesResolveAfterTheWholeFileAndAwakeRunsInTreeOrder) {
  // The worker comes first and points forward at objects written after it.
  WriteScene("Order", R"([
    {"name": "W", "components": [{"type": "Worker", "fields": {"home": "Site:ResourceSite", "cart": "Site/Cart"}}]},
    {"name": "Site", "components": [{"type": "ResourceSite", "fields": {"next": "./Inner"}}],
     "children": [{"name": "Inner", "components": [{"type": "Station", "fields": {"next": ".."}}]},
                  {"name": "Cart"}]},
    {"name": "Loose", "parent": "Site/Inner", "components": [{"type": "Station", "fields": {"next": "/Site"}}]}
  ])");
  Load("Order");
  // W wakes first and still carries the "+", although both of its targets come later in the file.
  EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"W:Worker+", "Site:ResourceSite", "Inner:Station", "Loose:Station"}));
  auto& site = Get<ResourceSite>("Site");
  EXPECT_EQ(Get<Worker>("W").home, &site);  // a Ref<Station> holds the subclass
  EXPECT_EQ(site.next, &Get<Station>("Site/Inner"));
  EXPECT_EQ(Get<Station>("Site/Inner").next, &site);
  EXPECT_EQ(Get<Station>("Site/Inner/Loose").next, &site);
}

// Loading alone logs the Station's Awake; the Starter's entry appears only after one Tick,
// although it is listed first on the object.
TEST_F(SceneLoadingTest, StartWaitsForTheFirstFrame) {
  ComponentRegistry::Register<Starter>();
  WriteScene("S", R"([{"name": "A", "components": [{"type": "Starter"}, {"type": "Station"}]}])");
  Load("S");
  EXPECT_EQ(AwakeLog(), std::vector<std::string>{"A:Station"});
  runtime_.Tick(1.f / 60);
  EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"A:Station", "start"}));
}

// The file lies outside the scenes folder and is called "level", so the name "Level7" can come
// only from its "scene" entry.
TEST_F(SceneLoadingTest, LoadsAFileByPathUnderTheNameItDeclares) {
  Write("elsewhere/level.json", R"({"scene": "Level7", "objects": [{"name": "Root"}]})");
  std::string error;
  ASSERT_TRUE(LoadSceneFile(dir_ / "elsewhere/level.json", &error)) << error;
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level7");
  EXPECT_NE(GameObject::Find("Root"), nullptr);
}

// One Tick is enough: the request made in Update is carried out before that same Tick returns.
TEST_F(SceneLoadingTest, AFileLoadAskedForInsideAFrameHappensAtItsEnd) {
  Write("elsewhere/level.json", R"({"scene": "Later", "objects": [{"name": "Root"}]})");
  CreateGameObject("L")->AddComponent<FileLoader>()->file = (dir_ / "elsewhere/level.json").string();
  runtime_.Tick(1.f / 60);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Later");
}

}  // namespace
}  // namespace engine::serial_test
