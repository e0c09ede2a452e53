#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace Plumkin {

class ContentAds;
class ContentIntegrationTest;
class ContentSDKDebugging;
class ContentStats;
class ContentText;
class LogEntry;

// The grid of tab buttons: one row in landscape; four columns in portrait, as many rows as
// needed. The tabs start below the last row.
struct TabGrid {
  std::int32_t rows = 1;
  std::int32_t columns = 1;
  float cellWidth = 0;

  static TabGrid For(float canvasWidth, std::int32_t buttons, float leftOffset, float rightOffset, bool portrait);
  // A tab's upper-right offset y: below the button rows.
  float TabTop() const { return static_cast<float>(rows - 1) * -48.6f - 96; }
};

// The tabbed panel: a row of tab buttons (hidden until ShowHideButtons) and the tabs.
class Console : public engine::Component {
  RB_COMPONENT(Console)

 public:
  // The platform log's kinds, as colour indices of the Logs tab.
  enum LogType : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

  engine::Ref<engine::GridLayoutGroup> navigation_menu_layout;
  engine::Ref<engine::RectTransform> parent_canvas;
  engine::Ref<engine::RectTransform> navigation_menu;
  engine::Ref<ContentAds> content_ads;
  engine::Ref<ContentText> content_versions;
  engine::Ref<ContentText> content_logs;
  engine::Ref<ContentStats> content_stats;
  engine::Ref<ContentSDKDebugging> content_sdk_debugging;
  engine::Ref<ContentText> content_sdk_debugging_logs;
  engine::Ref<ContentIntegrationTest> content_integration_tests;
  std::vector<engine::Ref<engine::GameObject>> custom_tabs_buttons;
  std::vector<engine::Ref<engine::GameObject>> custom_tabs;
  bool logsActive = true;
  bool versionsLogged = false;
  bool buttons_enabled = false;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;

  void UpdateSizes();
  // Puts the tab beside the button row, with a button named `name` that shows it.
  engine::GameObject* AddTab(const std::string& name, engine::GameObject* tab);
  void ShowHideButtons();
  void ShowCustomTab(engine::GameObject* tab);
  void LogVersion(const std::string& text);
  void HandleLog(const std::string& logString, const std::string& stackTrace, LogType type);
};

// A tab of log rows: the app log, the versions, or the per-service SDK log.
class ContentText : public engine::Component {
  RB_COMPONENT(ContentText)

 public:
  engine::Ref<engine::RectTransform> transform_content_list;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> rt;
  engine::Ref<engine::Text> stop_button_text;
  std::vector<engine::Color> log_colors;
  std::int32_t rows_limit = 50;
  bool isSDKLogs = false;
  std::int32_t shouldScrollDown = 0;
  engine::Ref<Console> panel;  // the panel whose logging the pause button switches

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;

  void AddLog(const std::string& text, std::int32_t color, std::int32_t filter = -1);
  void ChangePauseState();
  // Writes the log text into the persistent-data folder; the app log says where.
  void SaveLogs(bool debug_logs);
  void CopyLogs(bool debug_logs);
  // The SDK rows, or the app rows after a line about the ad settings and state.
  std::string LogText(bool debug_logs);
  // Moves the SDK log queue into rows (the SDK log tab only). The console calls it every frame,
  // shown or not, so the queue never grows past what the tab keeps.
  void FillSDKLogs();

 private:
  void KeepScrolling();
  // A hidden tab does not tick, so the limit is kept as rows are added too.
  void DropOldRows();
  std::vector<engine::Ref<LogEntry>> rows_;  // oldest first
};

}  // namespace Plumkin
