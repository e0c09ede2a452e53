// Feeds any bytes to the scene-file reader as a scene file: parse, check, build into a scene
// (with components of every field kind and a few templates, one of them cyclic), resolve
// references, wake or drop, dump. Nothing may crash or leak.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serial/field_dumper.h"
#include "engine/serial/reference_resolver.h"
#include "engine/serial/scene_builder.h"
#include "engine/serial/scene_parser.h"
#include "engine/serial/template_library.h"

namespace {

enum class Kind { Plain, Fancy };
std::span<const std::string_view> EnumNames(Kind) {
  static constexpr std::array<std::string_view, 2> names = {"Plain", "Fancy"};
  return names;
}

struct Entry {
  std::int32_t count = 0;
  engine::Ref<engine::GameObject> at;
  std::vector<std::string> tags;
  void Fields(engine::FieldVisitor& v) {
    RB_FIELD(v, count);
    RB_FIELD(v, at);
    RB_FIELD(v, tags);
  }
};

class FuzzNode : public engine::Component {
  RB_COMPONENT(FuzzNode)
 public:
  engine::Ref<FuzzNode> next;
  std::vector<engine::Ref<FuzzNode>> links;
  void Fields(engine::FieldVisitor& v) override {
    RB_FIELD(v, next);
    RB_FIELD(v, links);
  }
};

class FuzzAll : public engine::Component {
  RB_COMPONENT(FuzzAll)
 public:
  bool b = false;
  std::int32_t i = 0;
  float f = 0;
  double d = 0;
  std::string s;
  engine::Vec2 v2;
  engine::Vec3 v3;
  engine::Color c;
  engine::Color32 c32;
  Kind kind = Kind::Plain;
  engine::Ref<engine::GameObject> object;
  engine::Ref<FuzzNode> node;
  std::vector<float> numbers;
  std::vector<std::vector<std::int32_t>> grid;
  std::vector<Entry> entries;
  Entry entry;
  void Fields(engine::FieldVisitor& v) override {
    RB_FIELD(v, b);
    RB_FIELD(v, i);
    RB_FIELD(v, f);
    RB_FIELD(v, d);
    RB_FIELD(v, s);
    RB_FIELD(v, v2);
    RB_FIELD(v, v3);
    RB_FIELD(v, c);
    RB_FIELD(v, c32);
    RB_FIELD(v, kind);
    RB_FIELD(v, object);
    RB_FIELD(v, node);
    RB_FIELD(v, numbers);
    RB_FIELD(v, grid);
    RB_FIELD(v, entries);
    RB_FIELD(v, entry);
  }
};

const std::map<std::string, std::string, std::less<>> kTemplates = {
    {"node", R"({"components": [{"type": "FuzzNode", "fields": {"next": "."}}],
                 "children": [{"name": "part", "components": [{"type": "FuzzAll", "fields": {"node": ".."}}]}]})"},
    {"variant", R"({"template": "node", "fields": {"FuzzNode": {"links": ["part:FuzzAll", "."]}}})"},
    {"loop", R"({"name": "loop", "children": [{"template": "loop"}]})"},
    {"broken", R"({"components": [{"type": "FuzzAll", "fields": {"i": "x"}}]})"},
};

bool TemplateText(const std::string& name, std::string& text, std::string& file) {
  file = "templates/" + name + ".json";
  auto it = kTemplates.find(name);
  if (it == kTemplates.end()) return false;
  text = it->second;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    engine::ComponentRegistry::Register<FuzzNode>();
    engine::ComponentRegistry::Register<FuzzAll>();
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)ready;

  const std::string file = "fuzz.json";
  std::string error;
  engine::Json document;
  engine::SceneModel model;
  if (!engine::SceneParser::ParseJson({reinterpret_cast<const char*>(data), size}, file, document, &error) ||
      !engine::SceneParser::ParseScene(document, file, model, &error))
    return 0;

  engine::Runtime runtime;
  engine::TemplateLibrary templates(TemplateText);
  engine::PathResolver paths;
  engine::SceneBuilder builder(templates, paths);
  {
    engine::CreationBatch batch;
    if (!builder.BuildScene(model) || !builder.Finish()) batch.Abandon();
  }
  (void)engine::DumpScene(engine::SceneManager::GetActiveScene())
      .dump(2, ' ', false, engine::Json::error_handler_t::replace);
  runtime.Tick(1.f / 60);
  return 0;
}
