#pragma once

#include <string>

namespace game {

// Scene changes out of a level. Every load runs the next scene at normal speed, so a level left
// from a paused or finished screen never starts frozen.
class SceneFlow {
 public:
  static constexpr const char* kLevelMap = "LevelSelection";
  static constexpr const char* kFirstLevel = "Level1";

  static bool Exists(const std::string& scene);
  static void Load(const std::string& scene);
  // The level map, or the first level while there is no map.
  static void LoadLevelMap();
  // After a win: the map when there is one, else the level the win opened, else the first level.
  static void LoadAfterWin(const std::string& nextLevel);
};

}  // namespace game
