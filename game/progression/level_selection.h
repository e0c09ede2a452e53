#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "game/core/mono_singleton.h"

namespace game {

// The level map's own singleton: it hands the map camera the level buttons and whether each is
// open, and loads the scenes the map's buttons name.
class LevelSelection : public MonoSingleton<LevelSelection> {
  RB_COMPONENT(LevelSelection)

 public:
  // How a level button starts its level. The item screen comes before a level once items can
  // be unlocked; until then a level starts straight away.
  using LevelOpener = std::function<void(const std::string& levelName)>;
  static void SetLevelOpener(LevelOpener opener);
  static void OpenLevel(const std::string& levelName);

  // "LoadScene" with the scene's name.
  void OnMessage(std::string_view method, std::string_view argument) override;
  static void LoadScene(const std::string& sceneName);

 protected:
  void SingletonAwake() override;
};

// Buttons outside the map that change scene ("LoadScene" with the scene's name).
class SceneChooserCanvas : public engine::Component {
  RB_COMPONENT(SceneChooserCanvas)

 public:
  void OnMessage(std::string_view method, std::string_view argument) override;
  static void LoadScene(const std::string& sceneToLoad) { LevelSelection::LoadScene(sceneToLoad); }
};

}  // namespace game
