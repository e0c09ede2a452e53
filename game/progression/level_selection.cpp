#include "game/progression/level_selection.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/flow/scene_flow.h"
#include "game/presentation/camera_slide_controller.h"
#include "game/progression/level.h"

namespace game {
namespace {

LevelSelection::LevelOpener& Opener() {
  static LevelSelection::LevelOpener opener;
  return opener;
}

}  // namespace

void LevelSelection::SetLevelOpener(LevelOpener opener) { Opener() = std::move(opener); }

void LevelSelection::OpenLevel(const std::string& levelName) {
  if (Opener()) {
    Opener()(levelName);
    return;
  }
  LoadScene(levelName);
}

void LevelSelection::LoadScene(const std::string& sceneName) {
  // A map entry for a level not shipped yet stays on the map instead of failing the load.
  if (!SceneFlow::Exists(sceneName)) {
    engine::Log::Warning("LevelSelection: there is no scene '" + sceneName + "' to load");
    return;
  }
  SceneFlow::Load(sceneName);
}

void LevelSelection::OnMessage(std::string_view method, std::string_view argument) {
  if (method == "LoadScene") LoadScene(std::string(argument));
}

void SceneChooserCanvas::OnMessage(std::string_view method, std::string_view argument) {
  if (method == "LoadScene") LoadScene(std::string(argument));
}

void LevelSelection::SingletonAwake() {
  auto* camera = CameraSlideController::instance();
  if (!camera) return;
  // A map lists its levels once: the camera takes them in scene order unless it was given a list.
  if (camera->allLevels.empty())
    for (Level* level : engine::FindObjectsOfType<Level>(true)) camera->allLevels.emplace_back(level->gameObject());
  // A level inside an area still closed (behind a gate) is not one to glide to.
  camera->levelUnlocked = [](const engine::GameObject& object) {
    const Level* level = object.GetComponent<Level>();
    return level && object.activeInHierarchy() && level->IsOpen();
  };
}

}  // namespace game
