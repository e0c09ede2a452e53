#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/serial/scene_model.h"

namespace engine {

// Templates by name, parsed on first use and kept.
class TemplateLibrary {
 public:
  // Finds a template's text; `file` names it in messages (set even when there is no such template).
  using Source = std::function<bool(const std::string& name, std::string& text, std::string& file)>;

  struct Lookup {
    std::shared_ptr<const TemplateModel> model;
    bool missing = false;  // no such template (as opposed to a malformed one)
    std::string error;
  };

  // <folder>/<name>.json
  explicit TemplateLibrary(std::filesystem::path folder = "data/templates");
  explicit TemplateLibrary(Source source);

  void SetFolder(std::filesystem::path folder);  // forgets every parsed template
  Lookup Get(const std::string& name);

 private:
  Source source_;
  std::map<std::string, std::shared_ptr<const TemplateModel>, std::less<>> cache_;
};

}  // namespace engine
