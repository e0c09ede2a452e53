#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Scene and template names map to files below a folder: "stations/basic" -> <folder>/stations/basic.json.
class AssetFiles {
 public:
  // Data files are small; anything larger is refused rather than read into memory.
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

  // Letters, digits, '_', '-', '.', and '/' between non-empty parts; no "." or ".." part, so a
  // name cannot reach outside its folder.
  static bool IsValidName(std::string_view name);
  static std::filesystem::path PathOf(const std::filesystem::path& folder, std::string_view name);
  // Reads a whole regular file of at most kMaxFileBytes. Anything else (a folder, a pipe, a
  // device) is refused without blocking; `why` then says what was wrong ("not a regular file").
  // The names of the files in a folder (not below it), sorted: "Level1" for Level1.json.
  static std::vector<std::string> NamesIn(const std::filesystem::path& folder);
  // Empty when <folder>/<name>.json is there (or cannot be looked at: the read then says why);
  // else "<path>: no such scene (scenes: A, B)", naming what there is to choose from.
  static std::string Missing(const std::filesystem::path& folder, std::string_view name, const std::string& what);
  static bool ReadText(const std::filesystem::path& file, std::string& text, std::string* why = nullptr);
};

}  // namespace engine
