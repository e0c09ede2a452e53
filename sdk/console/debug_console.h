#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "sdk/console/console_commands.h"
#include "sdk/console/console_unlock.h"

namespace Plumkin {

class Console;

// The hidden hot-spot: seven presses on it in a row reveal the unlock field.
class ActionButton : public engine::Component {
  RB_COMPONENT(ActionButton)

 public:
  engine::Ref<engine::RectTransform> rect_transform;

  // Presses counted so far (the count the console reads).
  static std::int32_t actions_couted() { return counter().count(); }
  static TapCounter& counter();
  static void Reset() { counter().Reset(); }

  void Fields(engine::FieldVisitor& v) override;
  void Start() override { Reset(); }
  void Update() override;
};

// Holds the unlock field (also the command line of the open console).
class Input : public engine::Component {
  RB_COMPONENT(Input)

 public:
  void SetShown(bool shown) { gameObject()->SetActive(shown); }
};

// The testers' debug console: hidden behind the hot-spot and an unlock phrase, it shows the
// SDK's logs, the ad slots, the configuration, the device and the integration tests, and runs
// typed commands.
class DebugConsole : public engine::Component {
  RB_COMPONENT(DebugConsole)

 public:
  static constexpr const char* KEY_CONSOLE_ENABLED = "debug_console_enabled";
  static constexpr const char* PACKAGE_VERSION = "2021-02-25";

  static inline engine::Ref<DebugConsole> instance;

  engine::Ref<Input> input;
  engine::Ref<Console> console;
  engine::Ref<engine::InputField> input_field;
  engine::Ref<engine::GameObject> consoleContainer;
  engine::Ref<engine::Text> txtGameInfo;

  // run-time:
  bool console_active = false;
  bool input_active = false;
  double input_timeout = 0;

  // The build's settings: the unlock digest and whether this is a development build (which
  // alone lets the saved flag reopen the console). Tests set their own.
  static std::string& unlock_digest();
  static bool& development_build();

  static void AddCommand(const std::string& name, const std::string& description,
                         std::function<void(const std::string&)> callback, bool enable_on_locked_console);
  static engine::GameObject* AddTab(const std::string& name, engine::GameObject* tab);
  static void AddSDKVersion(const std::string& name, const std::string& version);

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void UpdateLastAdInfo(const std::string& ad_network, const std::string& ad_type, bool reward_given);
  void Show();
  void ShowUnlockField();
  void TryShow();
  void Close(const std::string& command = "");
  void ListAllCommands(const std::string& entered_text = "");
  void UpdateGameInfo();
  static std::string computeHash(const std::string& data) { return UnlockCheck::computeHash(data); }
  void onInputFieldChange(const std::string& entered_text);

  const ConsoleCommands& commands() const { return commands_; }

 private:
  void BuildInterface();
  void CreateBuiltInTabs();
  void DrainLog();
  void LogNewVersions();
  void SetShown(bool container, bool field);

  ConsoleCommands commands_;
  int logListener_ = 0;
  std::size_t versionsShown_ = 0;
  int endEditListener_ = 0;
  bool focusPending_ = false;  // the field takes the keyboard on the next frame, after the press that showed it
};

void RegisterConsoleComponents();

}  // namespace Plumkin
