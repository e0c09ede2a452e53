/*
 * Turns a folder's case.json into the settings of a simulation run. LoadLevelCase reads the file,
 * takes each field or its default, and then checks the saved keys and the numeric limits. A failed
 * check returns nothing and sets an error that starts with the file's path.
 */
#include "app/lib/level_case.h"

#include <cstdint>

#include "app/lib/cli_options.h"
#include "app/lib/input_files.h"
#include "engine/core/error.h"

namespace app {
namespace {

// Integers are held to 32 bits because RunStore::Seed reads them as int32_t: 2147483648 is refused
// here instead of being cut there. The check also runs when the case has no "saved", so the
// default in SimSettings must be an object.
bool SavedKeysAreValid(const nlohmann::ordered_json& saved) {
  if (!saved.is_object()) return false;
  for (const auto& [key, value] : saved.items()) {
    if (value.is_string()) continue;
    if (!value.is_number_integer()) return false;
    const auto n = value.get<std::int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return false;
  }
  return true;
}

}  // namespace

std::optional<SimSettings> LoadLevelCase(const std::filesystem::path& folder, std::string* error) {
  const auto file = folder / "case.json";
  engine::Json doc;
  if (!ReadInputJson(file.string(), doc, error, "the case")) return std::nullopt;
  if (!doc.is_object() || !doc.contains("scene") || !doc["scene"].is_string()) {
    engine::SetError(error, file.string() + ": expected a JSON object with a \"scene\" name");
    return std::nullopt;
  }
  SimSettings settings;
  // A field of the wrong type, such as a text "fps", makes the JSON library throw; the catch turns
  // that into an error for the caller.
  try {
    const std::string scene = doc["scene"].get<std::string>();
    std::error_code ignored;
    // A file in the case folder wins over a scene of the same name; otherwise the text is passed
    // on unchanged.
    settings.scene = std::filesystem::is_regular_file(folder / scene, ignored) ? (folder / scene).string() : scene;
    settings.seed = doc.value("seed", std::uint64_t{1});
    settings.fps = doc.value("fps", 60.f);
    settings.seconds = doc.value("seconds", 2.f);
    if (doc.contains("script")) settings.script = (folder / doc["script"].get<std::string>()).string();
    if (doc.contains("dump")) settings.dump = doc["dump"].get<std::vector<std::string>>();
    if (doc.contains("saved")) settings.saved = doc["saved"];
    if (doc.contains("config")) settings.config = (folder / doc["config"].get<std::string>()).string();
  } catch (const nlohmann::json::exception& e) {
    engine::SetError(error, file.string() + ": " + e.what());
    return std::nullopt;
  }
  if (!SavedKeysAreValid(settings.saved)) {
    engine::SetError(error, file.string() + ": \"saved\" must be an object of 32-bit integers or strings");
    return std::nullopt;
  }
  if (!(settings.fps >= kMinFps && settings.fps <= kMaxFps) ||
      !(settings.seconds >= 0 && settings.seconds <= kMaxSeconds)) {
    engine::SetError(error, file.string() + ": fps must be from 1 to 1000 and seconds from 0 to 36000");
    return std::nullopt;
  }
  return settings;
}

}  // namespace app
