#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Scene and template names map to files below a folder: "stations/basic" -> <folder>/stations/basic.json.
class AssetFiles {
 public:
  // Letters, digits, '_', '-', '.', and '/' between non-empty parts; no "." or ".." part, so a
  // name cannot reach outside its folder.
  static bool IsValidName(std::string_view name);
  static std::filesystem::path PathOf(const std::filesystem::path& folder, std::string_view name);
  static bool ReadText(const std::filesystem::path& file, std::string& text);
};

}  // namespace engine
