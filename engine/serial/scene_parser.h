#pragma once

#include <string>
#include <string_view>

#include "engine/serial/scene_model.h"

namespace engine {

// Reads scene and template files into the plain model, checking their shape: every key known,
// every transform value well formed. Errors name the file and the object path.
class SceneParser {
 public:
  // Invalid JSON is reported with its line and column.
  static bool ParseJson(std::string_view text, const std::string& file, Json& out, std::string* error);
  // {"scene": "Name", "objects": [...]}
  static bool ParseScene(const Json& document, const std::string& file, SceneModel& out, std::string* error);
  // One object tree; a root without a name is named after the last part of the template name.
  static bool ParseTemplate(const Json& document, const std::string& file, const std::string& name, TemplateModel& out,
                            std::string* error);
};

}  // namespace engine
