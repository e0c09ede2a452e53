// Feeds any bytes to the scene-file reader as a scene file: parse, check, build into a scene
// (with every component the game registers, components of every field kind, the shipped
// templates and a few of its own, one of them cyclic), resolve references, wake or drop, dump,
// run a frame. Nothing may crash or leak. Seeded with the shipped scenes and templates
// (scripts/run-fuzzers.sh), so mutations start from real files.
#include <stdlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/lib/game_setup.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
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

using TemplateTexts = std::map<std::string, std::string, std::less<>>;

const TemplateTexts kFuzzTemplates = {
    {"node", R"({"components": [{"type": "FuzzNode", "fields": {"next": "."}}],
                 "children": [{"name": "part", "components": [{"type": "FuzzAll", "fields": {"node": ".."}}]}]})"},
    {"variant", R"({"template": "node", "fields": {"FuzzNode": {"links": ["part:FuzzAll", "."]}}})"},
    {"loop", R"({"name": "loop", "children": [{"template": "loop"}]})"},
    {"broken", R"({"components": [{"type": "FuzzAll", "fields": {"i": "x"}}]})"},
};

// Every shipped template by name ("stations/basic"), read once: inputs grown from the shipped
// scenes name them.
TemplateTexts ReadShippedTemplates(const std::filesystem::path& folder) {
  TemplateTexts texts;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    if (entry.path().extension() != ".json") continue;
    std::filesystem::path name = entry.path().lexically_relative(folder).replace_extension();
    if (std::optional<std::string> text = engine::Files::ReadText(entry.path())) texts[name.generic_string()] = *text;
  }
  return texts;
}

const app::DataFolders& Data() {
  static const app::DataFolders data = app::ResolveDataFolders("");
  return data;
}

bool TemplateText(const std::string& name, std::string& text, std::string& file) {
  static const TemplateTexts shipped = ReadShippedTemplates(Data().templates());
  file = "templates/" + name + ".json";
  for (const TemplateTexts* texts : {&kFuzzTemplates, &shipped}) {
    if (auto it = texts->find(name); it != texts->end()) {
      text = it->second;
      return true;
    }
  }
  return false;
}

// Game code reads and writes saved data and preferences; they go to a folder of the fuzzer's own,
// removed when the fuzzer exits.
class PrivateDataFolder {
 public:
  PrivateDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scene_fuzz.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    engine::Paths::SetPersistentDataPath(path_);
  }
  ~PrivateDataFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    app::RegisterAllComponents();
    engine::ComponentRegistry::Register<FuzzNode>();
    engine::ComponentRegistry::Register<FuzzAll>();
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    static PrivateDataFolder folder;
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
  app::PrepareRuntime(Data());  // what components instantiate at run time comes from data/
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
