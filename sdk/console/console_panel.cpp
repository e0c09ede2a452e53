/*
 * Runs the tabbed console panel and its tabs of log rows. Console keeps tabs and buttons in two
 * lists, lays them out in UpdateSizes and shows one tab at a time; HandleLog and LogVersion pass
 * text on to a ContentText. There AddLog builds a row, trims the oldest ones and follows the
 * bottom of the list. SDK messages take another way: they wait in SDKDebug's queue until
 * FillSDKLogs turns them into rows. Exporting gathers the text from the rows that exist at that
 * moment, so trimmed rows are gone from it too.
 */
#include "sdk/console/console_panel.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <deque>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/platform/clipboard.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "engine/ui/button.h"
#include "sdk/ads/ad_services.h"
#include "sdk/console/console_rows.h"
#include "sdk/console/console_texts.h"
#include "sdk/console/console_widgets.h"
#include "sdk/console/content_tabs.h"
#include "sdk/core/app_config.h"

namespace Plumkin {
namespace {

std::string Now() {
  const auto now = std::chrono::system_clock::now();
  // The remainder keeps only the part within the second: 1700000000123 ms gives 123.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return ConsoleTexts::Timestamp(std::chrono::system_clock::to_time_t(now), static_cast<int>(ms));
}

// A square screen counts as landscape.
bool Portrait() { return engine::Screen::height > engine::Screen::width; }

}  // namespace

// In portrait, 10 buttons on a canvas 800 wide with zero offsets give (10 + 3) / 4 = 3 rows of 4
// columns and a width of (800 - 8.6 * 10 / 3) / 4, about 192.8. In landscape, 5 buttons give one
// row and (800 - 43) / 5 = 151.4. The lower bound of 1 keeps both divisions valid when there are
// no buttons.
TabGrid TabGrid::For(float canvasWidth, std::int32_t buttons, float leftOffset, float rightOffset, bool portrait) {
  TabGrid grid;
  grid.rows = 1;
  grid.columns = std::max(1, buttons);
  if (portrait) {
    grid.rows = std::max(1, (buttons + 3) / 4);
    grid.columns = 4;
  }
  const float n = static_cast<float>(buttons);
  // The offsets count as insets by size alone, because a right inset is normally a negative
  // number.
  grid.cellWidth =
      (canvasWidth - std::fabs(leftOffset) - std::fabs(rightOffset) - 8.6f * n / static_cast<float>(grid.rows)) /
      static_cast<float>(grid.columns);
  return grid;
}

void Console::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, navigation_menu_layout);
  RB_FIELD(v, parent_canvas);
  RB_FIELD(v, navigation_menu);
  RB_FIELD(v, logsActive);
  RB_FIELD(v, versionsLogged);
  RB_FIELD(v, buttons_enabled);
}

void Console::Awake() {
  UpdateSizes();
  for (auto& tab : custom_tabs) {
    if (tab) tab->SetActive(false);
  }
}

// Lays out buttons and tabs from the present screen and button count, so it has to run again when
// either changes. It does nothing until canvas, menu and grid are all set.
void Console::UpdateSizes() {
  if (!parent_canvas || !navigation_menu || !navigation_menu_layout) return;
  const TabGrid grid = TabGrid::For(parent_canvas->rect().width, static_cast<std::int32_t>(custom_tabs_buttons.size()),
                                    navigation_menu->offsetMin().x, navigation_menu->offsetMax().x, Portrait());
  navigation_menu_layout->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
  navigation_menu_layout->constraintCount = grid.rows;
  navigation_menu_layout->cellSize = {grid.cellWidth, 40};
  // Long tab names get a smaller font rather than spill over their neighbours.
  for (auto& button : custom_tabs_buttons) {
    if (!button) continue;
    if (auto* b = button->GetComponent<engine::Button>()) {
      // The font is fitted to 20 less than the cell, which leaves a margin around the label.
      if (engine::Text* label = ConsoleWidgets::ButtonLabel(*b)) ConsoleWidgets::FitFont(*label, grid.cellWidth - 20);
    }
  }
  for (auto& tab : custom_tabs) {
    if (!tab) continue;
    auto* rect = tab->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    // The tab's top moves down with the button rows: one row gives -96, three give 2 * -48.6 - 96
    // = -193.2.
    rect->SetOffsetMax({rect->offsetMax().x, grid.TabTop()});
    rect->SetOffsetMin({0, 50});
    // Sideways scrolling is on in portrait only, and is set again here after the screen turns.
    for (auto* scroll : tab->GetComponentsInChildren<engine::ScrollRect>(true)) scroll->horizontal = Portrait();
  }
}

engine::GameObject* Console::AddTab(const std::string& name, engine::GameObject* tab) {
  if (!tab || !navigation_menu) return tab;
  // The menu's parent, not the menu itself: inside the menu the grid would size the tab like a
  // button.
  tab->transform().SetParent(navigation_menu->transform().parent());
  if (auto* rect = tab->GetComponent<engine::RectTransform>()) {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
  }
  engine::Button* button =
      ConsoleWidgets::MakeButton(&navigation_menu->transform(), name, ConsoleWidgets::Fill(), name);
  // The listener holds Refs and tests both on each click, so a click after the panel or the tab
  // has gone does nothing.
  engine::Ref<Console> self = this;
  engine::Ref<engine::GameObject> shown = tab;
  button->onClick.AddListener([self, shown] {
    if (self && shown) self->ShowCustomTab(shown.get());
  });
  // Tab and button are added together, so the same index in both lists belongs to one pair.
  custom_tabs.push_back(tab);
  custom_tabs_buttons.push_back(button->gameObject());
  tab->SetActive(false);
  button->gameObject()->SetActive(buttons_enabled);
  // Comes after the lists have grown, since one more button changes the cell width of all the
  // others.
  UpdateSizes();
  return tab;
}

void Console::ShowHideButtons() {
  buttons_enabled = !buttons_enabled;
  UpdateSizes();  // the labels are measured with the font the program has installed by now
  for (auto& button : custom_tabs_buttons) {
    if (button) button->SetActive(buttons_enabled);
  }
  // Hiding the buttons closes the open tab as well, as nothing would be left to switch it with.
  // Showing them again opens no tab.
  if (!buttons_enabled) {
    for (auto& tab : custom_tabs) {
      if (tab) tab->SetActive(false);
    }
  }
}

// Passing null hides all tabs. The tab asked for is skipped in the loop, so one that is already
// open is not switched off and on again.
void Console::ShowCustomTab(engine::GameObject* tab) {
  for (auto& other : custom_tabs) {
    if (other && other.get() != tab) other->SetActive(false);
  }
  if (tab) tab->SetActive(true);
}

void Console::LogVersion(const std::string& text) {
  if (content_versions) content_versions->AddLog(text, 0);
}

void Console::HandleLog(const std::string& logString, const std::string& stackTrace, LogType type) {
  // While logging is paused, messages are dropped, not kept for later.
  if (!logsActive || !content_logs) return;
  content_logs->AddLog(
      logString + "\n" + stackTrace + engine::SceneManager::GetActiveScene().name() + "\n" + Now() + "\n", type);
}

// ---- ContentText ----

void ContentText::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, transform_content_list);
  RB_FIELD(v, scrollRect);
  RB_FIELD(v, rt);
  RB_FIELD(v, stop_button_text);
  RB_FIELD(v, log_colors);
  RB_FIELD(v, rows_limit);
  RB_FIELD(v, isSDKLogs);
  RB_FIELD(v, shouldScrollDown);
}

void ContentText::AddLog(const std::string& text, std::int32_t color, std::int32_t filter) {
  if (!transform_content_list) return;
  // A colour index outside log_colors falls back to white, so a kind without a colour still gets
  // its row.
  const bool known = color >= 0 && static_cast<std::size_t>(color) < log_colors.size();
  LogEntry* row =
      ConsoleRows::MakeLogRow(&transform_content_list->transform(), text,
                              known ? log_colors[static_cast<std::size_t>(color)] : ConsoleWidgets::kWhite, true);
  // A filter of 0 or more marks an SDK row and carries its service; the default -1 leaves an app
  // row. LogText tells the two apart by is_debug_log.
  if (filter >= 0) {
    row->gameObject()->AddComponent<SDKDebuggingLogEntry>()->Init(filter);
    row->is_debug_log = true;
  }
  row->Init();
  rows_.push_back(row);
  DropOldRows();
  // Follows the new row only if the view is near the bottom, so a reader who has scrolled up is
  // not pulled away. The 3 repeats the scroll in the next three Updates.
  if (scrollRect && ConsoleRows::IsNearBottom(*scrollRect)) {
    ConsoleRows::ScrollToBottom(*scrollRect);
    shouldScrollDown = 3;
  }
}

void ContentText::OnEnable() {
  FillSDKLogs();
  if (scrollRect) {
    ConsoleRows::ScrollToBottom(*scrollRect);
    scrollRect->SetHorizontalNormalizedPosition(0);
  }
  shouldScrollDown = 3;
}

void ContentText::DropOldRows() {
  // Rows destroyed elsewhere go first, so they do not count towards the limit and the front row is
  // a live one. With a limit of 50 and 53 live rows, the three oldest are destroyed.
  std::erase_if(rows_, [](const engine::Ref<LogEntry>& row) { return !row; });
  const auto limit = static_cast<std::size_t>(std::max(0, rows_limit));
  while (rows_.size() > limit) {
    engine::Destroy(rows_.front()->gameObject());
    rows_.erase(rows_.begin());
  }
}

// Scrolling comes last so that it takes in the rows FillSDKLogs has just added.
void ContentText::Update() {
  DropOldRows();
  FillSDKLogs();
  KeepScrolling();
}

void ContentText::KeepScrolling() {
  if (shouldScrollDown <= 0 || !scrollRect) return;
  --shouldScrollDown;
  ConsoleRows::ScrollToBottom(*scrollRect);
}

void ContentText::FillSDKLogs() {
  if (!isSDKLogs) return;
  std::deque<SDKLog> queue = SDKDebug::TakeLogQueue();
  // Oldest first, so the newest ends at the bottom. Only the rows the tab keeps are built.
  const std::size_t keep = static_cast<std::size_t>(std::max(0, rows_limit));
  // With 70 messages waiting and a limit of 50, the first 20 are skipped. The queue has its newest
  // message in front, so the reverse walk skips the oldest.
  const std::size_t skip = queue.size() > keep ? queue.size() - keep : 0;
  std::size_t index = 0;
  for (auto it = queue.rbegin(); it != queue.rend(); ++it, ++index) {
    if (index < skip) continue;
    // The time shown is when the row is built, not when the message was logged.
    AddLog(it->message + "\n" + Now() + "\n", 0, static_cast<std::int32_t>(it->service_name));
  }
}

void ContentText::ChangePauseState() {
  if (!panel) return;
  panel->logsActive = !panel->logsActive;
  // The label names what the next press does, not the present state.
  if (stop_button_text) stop_button_text->text = panel->logsActive ? "Pause Logs" : "Continue Logs";
}

std::string ContentText::LogText(bool debug_logs) {
  // The SDK log tab takes the queue only while shown; what is exported must include it.
  if (debug_logs) FillSDKLogs();
  // These lines go through HandleLog, so they become rows of the Logs tab, count towards its limit
  // and are left out while logging is paused.
  if (!debug_logs && panel) {
    if (AppConfig::settings) {
      panel->HandleLog(
          std::string("AppConfig.settings.ads_enabled: ") + ConsoleTexts::Bool(AppConfig::settings->ads_enabled), "",
          Console::Log);
      panel->HandleLog(std::string("AppConfig.settings.rewarded_ads_enabled: ") +
                           ConsoleTexts::Bool(AppConfig::settings->rewarded_ads_enabled),
                       "", Console::Log);
      panel->HandleLog(std::string("AppConfig.settings.interstitial_ads_enabled: ") +
                           ConsoleTexts::Bool(AppConfig::settings->interstitial_ads_enabled),
                       "", Console::Log);
    }
    panel->HandleLog("AdServices.state: " + std::to_string(AdServices::state), "", Console::Log);
  }
  std::string text;
  // Rows are picked from all log entries by their flag alone, so the export is not limited to this
  // tab's own rows_.
  for (const auto& row : LogEntry::instances()) {
    if (row && row->is_debug_log == debug_logs) text += row->full_text + "\n";
  }
  return text;
}

void ContentText::SaveLogs(bool debug_logs) {
  // The text is taken before the result is logged, so the message about the save is not in the
  // saved file.
  const std::string text = LogText(debug_logs);
  const auto path = engine::Paths::PersistentDataPath() /
                    ConsoleTexts::LogFileName(AppConfig::production_app_id, std::time(nullptr), debug_logs);
  if (engine::Files::WriteAtomic(path, text)) {
    engine::Log::Info("Logs were saved in: " + path.string());
  } else {
    engine::Log::Error("Logs could not be saved in: " + path.string());
  }
}

void ContentText::CopyLogs(bool debug_logs) {
  engine::Clipboard::Set(LogText(debug_logs));
  engine::Log::Info("Logs were coppied");
}

}  // namespace Plumkin
