/*
 * Shared ground for the serialization tests: sample components, a log of their Awake calls, and a
 * fixture that owns a runtime and a temporary folder. The components list their members in Fields,
 * which is the route by which values and references get in from JSON and out again. A test writes
 * files through the fixture's helpers, loads them, and fetches objects by path with Get.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/runtime.h"
#include "engine/serial/field_dumper.h"
#include "engine/serial/scene_files.h"
#include "tests/support/temp_dir.h"

namespace engine::serial_test {

enum class Mood { Calm, Busy, Asleep };
// The argument's value is not used; its type picks the overload. Names stand in enumerator order,
// so the value serves as the index: Busy is 1 and gives names[1]. The array is static because the
// returned span only points at it.
inline std::span<const std::string_view> EnumNames(Mood) {
  static constexpr std::array<std::string_view, 3> names = {"Calm", "Busy", "Asleep"};
  return names;
}

// A plain struct rather than a component, used by Probe both as a single field and as a list
// element. Its own Fields makes it nest.
struct Cost {
  std::string kind;
  std::int32_t amount = 0;
  Ref<GameObject> from;
  void Fields(FieldVisitor& v) {
    RB_FIELD(v, kind);
    RB_FIELD(v, amount);
    RB_FIELD(v, from);
  }
};

// Every kind of field the visitor knows.
class Probe : public Component {
  RB_COMPONENT(Probe)
 public:
  bool flag = false;
  std::int32_t count = 0;
  float speed = 0;
  double money = 0;
  std::string label;
  Vec2 size;
  Vec3 offset;
  Color tint;
  Color32 mark;
  Mood mood = Mood::Calm;
  Ref<GameObject> target;
  std::vector<float> steps;
  std::vector<Cost> costs;
  Cost main;
  void Fields(FieldVisitor& v) override {
    RB_FIELD(v, flag);
    RB_FIELD(v, count);
    RB_FIELD(v, speed);
    RB_FIELD(v, money);
    RB_FIELD(v, label);
    RB_FIELD(v, size);
    RB_FIELD(v, offset);
    RB_FIELD(v, tint);
    RB_FIELD(v, mark);
    RB_FIELD(v, mood);
    RB_FIELD(v, target);
    RB_FIELD(v, steps);
    RB_FIELD(v, costs);
    RB_FIELD(v, main);
  }
};

// Every Awake, in order, as "object:Type"; a "+" marks one whose references were all set.
inline std::vector<std::string>& AwakeLog() {
  static std::vector<std::string> log;
  return log;
}

class Station : public Component {
  RB_COMPONENT(Station)
 public:
  float workTime = 1;
  std::int32_t capacity = 1;
  Ref<Station> next;
  void Fields(FieldVisitor& v) override {
    RB_FIELD(v, workTime);
    RB_FIELD(v, capacity);
    RB_FIELD(v, next);
  }
  // TypeName reports the actual class, so a ResourceSite using this inherited Awake logs
  // "Site:ResourceSite".
  void Awake() override { AwakeLog().push_back(gameObject()->name() + ":" + std::string(TypeName())); }
};

// Found as a Station, as game code relies on.
class ResourceSite : public Station {
  RB_COMPONENT(ResourceSite)
 public:
  std::string resource;
  void Fields(FieldVisitor& v) override {
    // Without this call workTime, capacity and next would not be visited for a ResourceSite.
    // Calling it first puts the inherited fields ahead of resource.
    Station::Fields(v);
    RB_FIELD(v, resource);
  }
};

class Worker : public Component {
  RB_COMPONENT(Worker)
 public:
  Ref<Station> home;
  Ref<GameObject> cart;
  std::vector<Ref<Station>> route;
  float speed = 1;
  void Fields(FieldVisitor& v) override {
    RB_FIELD(v, home);
    RB_FIELD(v, cart);
    RB_FIELD(v, route);
    RB_FIELD(v, speed);
  }
  // The "+" depends on home and cart only; an empty route does not remove it.
  void Awake() override { AwakeLog().push_back(gameObject()->name() + ":Worker" + (home && cart ? "+" : "")); }
};

// A runtime with scene and template folders in a fresh temporary folder.
class SerialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ComponentRegistry::Register<Probe>();
    ComponentRegistry::Register<Station>();
    ComponentRegistry::Register<ResourceSite>();
    ComponentRegistry::Register<Worker>();
    AwakeLog().clear();
    InstallSceneLoader(dir_ / "scenes", dir_ / "templates");
  }

  // Writes <dir>/<relative>, creating folders.
  void Write(const std::string& relative, const std::string& text) {
    auto path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a loader opens the file.
    std::ofstream(path) << text;
  }
  // The objects text is pasted in unchanged and must be a whole JSON array. WriteScene("S", "[]")
  // writes scenes/S.json holding {"scene": "S", "objects": []}.
  void WriteScene(const std::string& name, const std::string& objects) {
    Write("scenes/" + name + ".json", R"({"scene": ")" + name + R"(", "objects": )" + objects + "}");
  }
  void WriteTemplate(const std::string& name, const std::string& text) { Write("templates/" + name + ".json", text); }
  std::string ScenePath(const std::string& name) const { return (dir_ / "scenes" / (name + ".json")).string(); }
  // Tests compare this text with paths inside error messages, so it has to match the loader's
  // spelling.
  std::string TemplatePath(const std::string& name) const { return (dir_ / "templates" / (name + ".json")).string(); }

  // Loads a scene, failing the test with the loader's message.
  void Load(const std::string& name) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow(name, &error)) << error;
  }

  // Throws instead of returning null, which GoogleTest reports as a failure of the running test.
  static GameObject& Get(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  static T& Get(const std::string& path) {
    T* c = Get(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }

  // Declared before the runtime, so the folder is created first and is still there while the
  // runtime is destroyed.
  testing_support::TempDir dir_;
  Runtime runtime_;
};

}  // namespace engine::serial_test
