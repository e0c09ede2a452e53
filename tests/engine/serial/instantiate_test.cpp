/*
 * Tests building object trees at run time with Instantiate, from a template file or from a live
 * object. A test writes its JSON through the SerialTest helpers, calls Instantiate, then checks
 * the returned tree, the shared Awake log, the live object count or the error text. The log shows
 * which components woke, in what order, and whether a Worker already had its references by then.
 * Tests that care about the log must account for what earlier loads put into it.
 */
#include "engine/core/log.h"
#include "tests/engine/serial/serial_fixture.h"

namespace engine::serial_test {
namespace {

class InstantiateTest : public SerialTest {
 protected:
  // The base SetUp has to come first: it registers Station and Worker and points the loader at the
  // template folder this file is written to.
  void SetUp() override {
    SerialTest::SetUp();
    WriteTemplate("workers/basic", R"({
      "rotation": 30,
      "components": [{"type": "Station", "fields": {"workTime": 2}}],
      "children": [{"name": "Cart", "components": [{"type": "Worker", "fields": {"home": "..", "cart": "."}}]}]
    })");
  }
};

// World positions pass through the parent's rotation, so an exact comparison could fail on
// rounding alone.
bool Near(Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-4f; }

// The root is named after the last part of the template path, hence "basic" in the log. "Worker+"
// shows that home and cart were resolved before Awake ran, and the log is read with no Tick in
// between, so waking cannot have been left to the next frame.
TEST_F(InstantiateTest, TwoInstancesAreIndependentAndAwakeBeforeTheCallReturns) {
  GameObject* first = Instantiate("workers/basic", Vec3{1, 2, 0});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"basic:Station", "Cart:Worker+"}));
  GameObject* second = Instantiate("workers/basic", Vec3{5, 0, 0});
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);

  first->GetComponent<Station>()->workTime = 9;
  EXPECT_EQ(second->GetComponent<Station>()->workTime, 2.f);
  auto& cart = *second->transform().Find("Cart")->gameObject();
  // The path ".." must lead to the second instance's own root; pointing at the first instance's
  // Station would mean that resolved references are shared.
  EXPECT_EQ(cart.GetComponent<Worker>()->home, second->GetComponent<Station>());
  EXPECT_EQ(cart.GetComponent<Worker>()->cart, &cart);
  EXPECT_EQ(second->transform().localPosition, (Vec3{5, 0, 0}));
  EXPECT_EQ(second->transform().localEulerAngles.z, 30.f);  // the template's own rotation
}

// The parent sits at x = 10 and is turned 90 degrees, so world (10, 3, 0) means local (3, 0, 0):
// turning that gives (0, 3, 0), and adding the parent's position gives the target. The rotation
// passed in is a world value too and replaces the template's own 30 degrees.
TEST_F(InstantiateTest, PositionAndRotationAreInTheWorldUnderAParent) {
  GameObject* parent = CreateGameObject("Spawner");
  parent->transform().localPosition = {10, 0, 0};
  parent->transform().localEulerAngles = {0, 0, 90};
  GameObject* worker = Instantiate("workers/basic", Vec3{10, 3, 0}, Vec3{0, 0, 0}, &parent->transform());
  ASSERT_NE(worker, nullptr);
  EXPECT_EQ(worker->transform().parent(), &parent->transform());
  EXPECT_TRUE(Near(worker->transform().position(), {10, 3, 0}));
  EXPECT_FLOAT_EQ(worker->transform().rotationZ(), 0.f);
}

// With the file deleted between the two calls, the second instance can come only from what the
// first call kept in memory.
TEST_F(InstantiateTest, TemplatesAreParsedOnce) {
  ASSERT_NE(Instantiate("workers/basic"), nullptr);
  std::filesystem::remove(TemplatePath("workers/basic"));
  EXPECT_NE(Instantiate("workers/basic"), nullptr);
}

// The broken template fails late, on a child's reference, when its root and Station already exist.
// The object count must therefore return to its earlier value, and the message must name file,
// object, component and field.
TEST_F(InstantiateTest, AFailedInstanceLeavesNothingEvenInsideAnOuterBatch) {
  WriteTemplate("broken", R"({"components": [{"type": "Station"}],
                              "children": [{"name": "W", "components": [{"type": "Worker", "fields": {"home": "Nope"}}]}]})");
  const std::size_t before = runtime_.liveObjectCount();
  std::string error;
  EXPECT_EQ(Instantiate("nope", nullptr, &error), nullptr);
  EXPECT_EQ(error, "instantiate: object '(nope)': unknown template 'nope' (no file " + TemplatePath("nope") + ")");
  EXPECT_EQ(Instantiate("broken", Vec3{}, nullptr, &error), nullptr);
  EXPECT_EQ(error,
            TemplatePath("broken") + ": object 'broken/W', component 'Worker', field 'home': no object at 'Nope'");
  EXPECT_EQ(runtime_.liveObjectCount(), before);
  {
    // Abandoning an inner batch does not drop its objects; the failed tree must still never run.
    CreationBatch outer;
    CreateGameObject("Kept")->AddComponent<Station>();
    EXPECT_EQ(Instantiate("broken", nullptr, &error), nullptr);
  }
  // The outer batch has ended, so this frame would run whatever was left of the failed tree. One
  // extra object and one log entry, both from "Kept", show that nothing was.
  runtime_.Tick(1.f / 60);
  EXPECT_EQ(runtime_.liveObjectCount(), before + 1);
  EXPECT_EQ(AwakeLog(), std::vector<std::string>{"Kept:Station"});
}

// The sink captures a local vector, so it is reset before the first ASSERT, which could leave the
// test early with the sink still installed.
TEST_F(InstantiateTest, WithoutAnErrorOutputTheFailureIsLogged) {
  std::vector<std::string> lines;
  Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(Instantiate("nope"), nullptr);
  // The cast selects the overload that copies a live object; its null source is reported as a
  // second logged line.
  EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  Log::ResetSink();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("unknown template 'nope'"), std::string::npos);
}

TEST_F(InstantiateTest, ACopyOfALiveTreePointsIntoItselfAndKeepsOutsideReferences) {
  WriteScene("Level", R"([
    {"name": "Depot", "components": [{"type": "Station"}]},
    {"name": "W", "position": [1, 1], "components": [{"type": "Worker", "enabled": false,
      "fields": {"home": "Depot", "cart": null, "route": ["Depot", "W/Slot/Stop"], "speed": 0.1}}],
     "children": [{"name": "Slot"},
                  {"name": "Slot", "children": [{"name": "Stop", "components": [{"type": "Station"}]}]}]}
  ])");
  Load("Level");
  GameObject& original = Get("W");
  // Two children share a name; the reference is to the second, and the copy must keep that.
  auto* secondSlot = original.transform().GetChild(1)->gameObject();
  // The file leaves cart null, so the original woke without a "+". Setting it here lets the copy's
  // "W:Worker+" prove that a copy takes the live values, not those of the file.
  original.GetComponent<Worker>()->cart = secondSlot;
  AwakeLog().clear();

  GameObject* holder = CreateGameObject("Holder");
  GameObject* copy = Instantiate(&original, &holder->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"W:Worker+", "Stop:Station"}));
  auto* worker = copy->GetComponent<Worker>();
  EXPECT_FALSE(worker->enabled());
  EXPECT_EQ(worker->speed, 0.1f);  // exact, not rounded as in dumps
  EXPECT_EQ(worker->home, &Get<Station>("Depot"));
  EXPECT_EQ(worker->cart, copy->transform().GetChild(1)->gameObject());
  ASSERT_EQ(worker->route.size(), 2u);
  // The route mixes both cases: Depot lies outside the tree and stays shared, while Stop lies
  // inside and must become the copy's own Stop.
  EXPECT_EQ(worker->route[1], copy->transform().GetChild(1)->Find("Stop")->gameObject()->GetComponent<Station>());
  EXPECT_EQ(copy->transform().localPosition, (Vec3{1, 1, 0}));
  EXPECT_EQ(original.GetComponent<Worker>()->cart, secondSlot);
}

}  // namespace
}  // namespace engine::serial_test
