/*
 * Switches scenes out of a level, falling back to another scene when the preferred one does not
 * exist.
 */
#include "game/flow/scene_flow.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/serial/scene_files.h"

namespace game {

bool SceneFlow::Exists(const std::string& scene) { return engine::SceneFiles::Current().HasScene(scene); }

void SceneFlow::Load(const std::string& scene) {
  engine::Time::timeScale = 1;
  engine::SceneManager::LoadScene(scene);
}

void SceneFlow::LoadLevelMap() { Load(Exists(kLevelMap) ? kLevelMap : kFirstLevel); }

void SceneFlow::LoadAfterWin(const std::string& nextLevel) {
  if (Exists(kLevelMap)) {
    Load(kLevelMap);
  } else {
    // The first level is the last resort and is loaded without an existence check.
    Load(Exists(nextLevel) ? nextLevel : kFirstLevel);
  }
}

}  // namespace game
