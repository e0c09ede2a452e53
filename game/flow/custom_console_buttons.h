#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

// The testers' cheat panel, shown once the SDK's debug console has been opened: unlock every
// level and item, switch ads off, hide the interface, one more day, double speed.
class CustomConsoleButtons : public engine::Component {
  RB_COMPONENT(CustomConsoleButtons)

 public:
  std::vector<std::string> levelNames;
  std::string menuName = "LevelSelection";
  std::vector<std::string> items;  // item IDs
  std::vector<engine::Ref<engine::GameObject>> allButtons;

  void Fields(engine::FieldVisitor& v) override;

  void UnlockAllLevels();
  void UnlockAllItems();
  void TurnOffOnAds();
  void TurnOffUI();
  void ShowHideButtons();
  void AddTime();
  void DoubleTime();

  // The saved comma-separated list with every missing ID appended, each followed by ",".
  static std::string WithItems(const std::string& saved, const std::vector<std::string>& ids);

 private:
  void ReloadMenuIfActive();
};

// Keeps the cheat panel across scene loads and shows it once the debug console is open. Builds
// the panel's buttons when it has none.
class DebugButtons : public engine::Component {
  RB_COMPONENT(DebugButtons)

 public:
  engine::Ref<engine::GameObject> myButtons;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  bool shown_ = false;
};

}  // namespace game
