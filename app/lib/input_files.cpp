/*
 * Reads text and JSON input, putting the path and reason into one error string, and turns JSON
 * values back into text.
 */
#include "app/lib/input_files.h"

#include "engine/core/error.h"
#include "engine/serial/asset_files.h"
#include "engine/serial/json_text.h"

namespace app {

bool ReadInputFile(const std::string& path, std::string& text, std::string* error, const char* what) {
  std::string why;
  if (engine::AssetFiles::ReadText(path, text, &why)) return true;
  engine::SetError(error, path + ": cannot read " + what + ": " + why);
  return false;
}

bool ReadInputJson(const std::string& path, engine::Json& out, std::string* error, const char* what) {
  std::string text;
  // A failed read stops here, so the parser cannot replace its message; the path names the source
  // in parse errors.
  return ReadInputFile(path, text, error, what) && engine::JsonText::Parse(text, path, out, error);
}

std::string JsonOutput(const engine::Json& value, int indent) {
  return value.dump(indent, ' ', false, engine::Json::error_handler_t::replace);
}

}  // namespace app
