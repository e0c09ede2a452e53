#include "app/lib/level_case.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/error.h"

namespace app {

std::optional<SimSettings> LoadLevelCase(const std::filesystem::path& folder, std::string* error) {
  const auto file = folder / "case.json";
  std::ifstream in(file);
  if (!in) {
    engine::SetError(error, file.string() + ": cannot read the case");
    return std::nullopt;
  }
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("scene") || !doc["scene"].is_string()) {
    engine::SetError(error, file.string() + ": expected a JSON object with a \"scene\" name");
    return std::nullopt;
  }
  SimSettings settings;
  try {
    const std::string scene = doc["scene"].get<std::string>();
    settings.scene = std::filesystem::is_regular_file(folder / scene) ? (folder / scene).string() : scene;
    settings.seed = doc.value("seed", std::uint64_t{1});
    settings.fps = doc.value("fps", 60.f);
    settings.seconds = doc.value("seconds", 2.f);
    if (doc.contains("script")) settings.script = (folder / doc["script"].get<std::string>()).string();
    if (doc.contains("dump")) settings.dump = doc["dump"].get<std::vector<std::string>>();
  } catch (const nlohmann::json::exception& e) {
    engine::SetError(error, file.string() + ": " + e.what());
    return std::nullopt;
  }
  if (settings.fps < 1 || settings.seconds < 0) {
    engine::SetError(error, file.string() + ": fps must be at least 1 and seconds 0 or more");
    return std::nullopt;
  }
  return settings;
}

}  // namespace app
