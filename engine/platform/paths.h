#pragma once

#include <filesystem>

namespace engine {

// The app's two well-known folders. Both can be pointed elsewhere (tests use temporary folders);
// Reset returns to the defaults.
class Paths {
 public:
  // Where the app keeps what it writes (saved data, preferences, cached downloads). Created on
  // demand, so callers can write into it at once. Default: $XDG_DATA_HOME/railbuddies, else
  // ~/.local/share/railbuddies.
  static std::filesystem::path PersistentDataPath();
  // Read-only content shipped with the game. Default: $RB_DATA_DIR, else the source tree's data/
  // folder known at build time, else ./data.
  static std::filesystem::path StreamingAssetsPath();

  static void SetPersistentDataPath(std::filesystem::path path);
  static void SetStreamingAssetsPath(std::filesystem::path path);
  static void Reset();

  static std::filesystem::path DefaultPersistentDataPath();
  static std::filesystem::path DefaultStreamingAssetsPath();
};

}  // namespace engine
