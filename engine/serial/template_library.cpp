/*
 * Serves parsed templates by name, reading text through a replaceable source function and handing
 * out shared models. Get goes from the cache to the name check, the source and then the parser,
 * and stores only a model that parsed.
 */
#include "engine/serial/template_library.h"

#include "engine/serial/asset_files.h"
#include "engine/serial/scene_parser.h"

namespace engine {
namespace {

TemplateLibrary::Source FolderSource(std::filesystem::path folder) {
  return [folder = std::move(folder)](const std::string& name, std::string& text, std::string& file) {
    auto path = AssetFiles::PathOf(folder, name);
    file = path.string();
    return AssetFiles::ReadText(path, text);
  };
}

}  // namespace

TemplateLibrary::TemplateLibrary(std::filesystem::path folder) : source_(FolderSource(std::move(folder))) {}

TemplateLibrary::TemplateLibrary(Source source) : source_(std::move(source)) {}

void TemplateLibrary::SetFolder(std::filesystem::path folder) {
  source_ = FolderSource(std::move(folder));
  // Models already handed out stay alive through their shared_ptr; later lookups read from the new
  // folder.
  cache_.clear();
}

TemplateLibrary::Lookup TemplateLibrary::Get(const std::string& name) {
  if (auto it = cache_.find(name); it != cache_.end()) return {it->second, false, {}};
  // The name is checked before the source gets to build a path from it.
  if (!AssetFiles::IsValidName(name)) return {nullptr, true, "'" + name + "' is not a valid template name"};
  std::string text, file;
  if (!source_(name, text, file)) return {nullptr, true, "unknown template '" + name + "' (no file " + file + ")"};
  Json document;
  auto model = std::make_shared<TemplateModel>();
  std::string error;
  if (!SceneParser::ParseJson(text, file, document, &error) ||
      !SceneParser::ParseTemplate(document, file, name, *model, &error))
    return {nullptr, false, error};
  // Failures are not cached, so the next Get for that name tries the source again.
  cache_.emplace(name, model);
  return {model, false, {}};
}

}  // namespace engine
