/*
 * Tests scene objects that are built from templates and then changed by the scene. Two templates
 * are written for each test, the second a variant of the first, and the scenes place them with
 * their own fields, children and overrides. The checks follow a value through the layers (base
 * template, variant, scene entry) and make sure that references written in a template stay within
 * the instance they belong to.
 */
#include "tests/engine/serial/serial_fixture.h"

namespace engine::serial_test {
namespace {

// A station template whose worker points at parts of its own instance.
class TemplateTest : public SerialTest {
 protected:
  // Door shows both kinds of path: ".." is relative to the object holding the component, while
  // "Roof" is looked up from the instance's root, since Roof is Door's sibling and not its child.
  // Sign in the variant refers to Roof in the same way, although Roof comes from the base
  // template.
  void SetUp() override {
    SerialTest::SetUp();
    WriteTemplate("stations/basic", R"({
      "position": [0, 0, 5],
      "components": [{"type": "Station", "fields": {"workTime": 1.5, "capacity": 2}}],
      "children": [
        {"name": "Roof", "components": [{"type": "Probe", "fields": {"label": "roof", "mark": "#112233"}}]},
        {"name": "Door", "components": [{"type": "Worker", "fields": {"home": "..", "cart": "Roof"}}]}
      ]
    })");
    // A variant: the basic station with more room and its own sign.
    WriteTemplate("stations/bank", R"({
      "template": "stations/basic", "name": "bank",
      "fields": {"Station": {"capacity": 5}},
      "children": [{"name": "Sign", "components": [{"type": "Probe", "fields": {"target": "Roof"}}]}]
    })");
  }
};

TEST_F(TemplateTest, OverridesReachTheRootAPartByPathAndAddComponentsAndChildren) {
  WriteScene("Level", R"([
    {"name": "S1", "template": "stations/basic", "position": [4, 2],
     "fields": {"Station": {"workTime": 2.5}},
     "components": [{"type": "Probe", "fields": {"count": 9}}],
     "children": [{"name": "Flag"}],
     "overrides": {"Roof": {"active": false, "scale": [2, 2], "fields": {"Probe": {"label": "red roof"}},
                            "components": [{"type": "Station"}]}}},
    {"name": "S2", "template": "stations/basic"}
  ])");
  Load("Level");

  GameObject& s1 = Get("S1");
  // A position given in the scene replaces the template's as a whole: z becomes 0 and does not
  // keep the 5 from the file.
  EXPECT_EQ(s1.transform().localPosition, (Vec3{4, 2, 0}));
  EXPECT_EQ(Get<Station>("S1").workTime, 2.5f);
  EXPECT_EQ(Get<Station>("S1").capacity, 2);  // untouched values stay the template's
  EXPECT_EQ(Get<Probe>("S1").count, 9);
  // Roof and Door come from the template; the scene's Flag is added after them and so has index 2.
  ASSERT_EQ(s1.transform().childCount(), 3u);
  EXPECT_EQ(s1.transform().GetChild(2)->gameObject()->name(), "Flag");

  GameObject& roof = *s1.transform().Find("Roof")->gameObject();
  EXPECT_FALSE(roof.activeSelf());
  // A scale of two numbers leaves z at 1, whereas a position of two numbers leaves it at 0.
  EXPECT_EQ(roof.transform().localScale, (Vec3{2, 2, 1}));
  EXPECT_EQ(roof.GetComponent<Probe>()->label, "red roof");
  // The override names only the label, so mark keeps the template's value; six hex digits give
  // full alpha.
  EXPECT_EQ(roof.GetComponent<Probe>()->mark, (Color32{0x11, 0x22, 0x33, 0xFF}));
  EXPECT_NE(roof.GetComponent<Station>(), nullptr);

  // The second instance is the template as written: overrides never reach the parsed template.
  EXPECT_EQ(Get<Station>("S2").workTime, 1.5f);
  EXPECT_EQ(Get("S2").transform().localPosition, (Vec3{0, 0, 5}));
  EXPECT_EQ(Get("S2/Roof").GetComponent<Probe>()->label, "roof");
  EXPECT_EQ(Get("S2").transform().childCount(), 2u);
}

// Two instances contain parts with the same names, so a lookup that started at the scene's roots
// or stopped at the first match would tie B's Door to A. The Worker outside the templates uses
// full scene paths and can reach into an instance.
TEST_F(TemplateTest, PathsInATemplateStartAtItsOwnInstance) {
  WriteScene("Level", R"([
    {"name": "Stations", "children": [
      {"name": "A", "template": "stations/basic"},
      {"name": "B", "template": "stations/basic"}]},
    {"name": "W", "components": [{"type": "Worker", "fields": {"home": "Stations/B", "cart": "Stations/B/Roof"}}]}
  ])");
  Load("Level");
  for (const char* station : {"Stations/A", "Stations/B"}) {
    const std::string path = station;
    auto& door = Get<Worker>(path + "/Door");
    EXPECT_EQ(door.home, &Get<Station>(path));
    EXPECT_EQ(door.cart, &Get(path + "/Roof"));
  }
  EXPECT_EQ(Get<Worker>("W").home, &Get<Station>("Stations/B"));
  EXPECT_EQ(Get<Worker>("W").cart, &Get("Stations/B/Roof"));
}

// Three layers meet here. The base sets workTime 1.5 and capacity 2, the variant raises capacity
// to 5, and the scene sets workTime to 4, giving 4 and 5. The scene entry has no name of its own,
// so the object takes "bank" from the variant.
TEST_F(TemplateTest, AVariantTemplateBuildsOnAnotherAndCanBeOverriddenAgain) {
  WriteScene("Level", R"([
    {"template": "stations/bank", "fields": {"Station": {"workTime": 4}},
     "overrides": {"Sign": {"fields": {"Probe": {"label": "bank"}}}}}
  ])");
  Load("Level");
  auto& station = Get<Station>("bank");
  EXPECT_EQ(station.workTime, 4.f);
  EXPECT_EQ(station.capacity, 5);
  EXPECT_EQ(Get<Probe>("bank/Sign").label, "bank");
  EXPECT_EQ(Get<Probe>("bank/Sign").target, &Get("bank/Roof"));
  EXPECT_EQ(Get<Worker>("bank/Door").home, &station);
  // Roof and Sign are missing from the log because Probe has no Awake that writes to it.
  EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"bank:Station", "Door:Worker+"}));
}

}  // namespace
}  // namespace engine::serial_test
