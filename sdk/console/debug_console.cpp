/*
 * Runs the in-game debug console: builds its interface in code, opens it after taps in a screen
 * corner and a typed unlock line, and feeds its tabs. Awake claims the single instance and creates
 * the tabs, Start adds the base commands and decides whether to reopen, and Update drives the rest
 * once a frame. Log lines from other threads cross a mutex-guarded queue that Update empties into
 * rows. A typed line is judged by TypedLine and may end in Show or Close, which save the open
 * state for the next start. The static Add functions act on the live instance and do nothing
 * without one.
 */
#include "sdk/console/debug_console.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "sdk/ads/ad_service.h"
#include "sdk/console/console_facts.h"
#include "sdk/console/console_panel.h"
#include "sdk/console/console_rows.h"
#include "sdk/console/console_texts.h"
#include "sdk/console/console_widgets.h"
#include "sdk/console/content_integration_test.h"
#include "sdk/console/content_tabs.h"
#include "sdk/core/app_config.h"
#include "sdk/core/saved_data.h"

#ifndef RB_CONSOLE_UNLOCK_DIGEST
#define RB_CONSOLE_UNLOCK_DIGEST ""
#endif
#ifndef RB_DEV_CONSOLE
// Any nonzero value set by the build makes development_build() start as true.
#define RB_DEV_CONSOLE 0
#endif

namespace Plumkin {
namespace {

namespace W = ConsoleWidgets;
using W::Place;

// Lines of the platform log wait here until the console's next frame: a background thread may
// write them, and rows are scene objects.
struct PendingLog {
  // Guards lines; the log listener, DrainLog and OnDestroy all take it before touching the queue.
  std::mutex mutex;
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
};
// The queue is built on first use, which the language makes thread-safe, so a log line from any
// thread can be the one that creates it.
PendingLog& Pending() {
  static PendingLog pending;
  return pending;
}

Console::LogType TypeOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Error:
      return Console::Error;
    case engine::LogLevel::Warning:
      return Console::Warning;
    // Info leaves the switch and becomes a plain Console::Log, as does any level without a case of
    // its own.
    case engine::LogLevel::Info:
      break;
  }
  return Console::Log;
}

const std::vector<engine::Color> kLogColors{W::kRed, {1, 0.55f, 0.3f, 1}, W::kYellow, W::kWhite, W::kRed};

// The new tab covers its whole parent but is not yet known to the console; the caller still has to
// hand it to Console::AddTab.
engine::GameObject* NewTab(engine::Transform* parent, const std::string& name) {
  return W::Element(parent, name, W::Fill());
}

// A row of buttons along a tab's bottom edge, each calling its action.
void ButtonBar(engine::Transform* tab, const std::vector<std::pair<std::string, std::function<void()>>>& buttons,
               std::vector<engine::Text*>* labels = nullptr) {
  // Buttons are 170 wide on a step of 180, so the first spans 6 to 176 and the second starts at
  // 186, leaving a gap of 10.
  float x = 6;
  for (const auto& [label, action] : buttons) {
    engine::Button* button = W::MakeButton(tab, label, {{0, 0}, {0, 0}, {x, 4}, {x + 170, 44}}, label);
    button->onClick.AddListener(action);
    // Labels are appended in button order, so a caller can find a label by its button's position
    // in the list.
    if (labels) labels->push_back(W::ButtonLabel(*button));
    x += 180;
  }
}

// With buttons, the list's bottom edge is raised by 48, which clears the ButtonBar buttons that
// end at 44. The content is wired to its list here, but the caller sets the panel and registers
// the tab.
ContentText* MakeTextTab(engine::Transform* parent, const std::string& name, std::vector<engine::Color> colors,
                         bool withButtons) {
  engine::GameObject* tab = NewTab(parent, name);
  engine::ScrollRect* scroll =
      W::ScrollList(&tab->transform(), "Scroll", {{0, 0}, {1, 1}, {0, withButtons ? 48.f : 0.f}, {0, 0}});
  auto* content = tab->AddComponent<ContentText>();
  content->transform_content_list = scroll->content;
  content->scrollRect = scroll;
  content->rt = scroll->content;
  content->log_colors = std::move(colors);
  return content;
}

}  // namespace

// One counter is shared by every ActionButton, which lets DebugConsole read and reset the taps
// without holding a reference to the hot spot.
TapCounter& ActionButton::counter() {
  static TapCounter taps;
  return taps;
}

void ActionButton::Fields(engine::FieldVisitor& v) { RB_FIELD(v, rect_transform); }

void ActionButton::Update() {
  // True only in the frame the press begins, so holding the button down counts as one press.
  if (!engine::Input::GetMouseButtonDown(0)) return;
  const engine::Vec3 pointer = engine::Input::mousePosition();
  // Presses outside the rectangle are reported too, as false, and so is every press while
  // rect_transform is unset.
  counter().PointerDown(rect_transform && rect_transform->ContainsScreenPoint({pointer.x, pointer.y}));
}

// Returns a reference, so the value can be replaced at run time; onInputFieldChange reads it again
// for each typed line.
std::string& DebugConsole::unlock_digest() {
  static std::string digest = RB_CONSOLE_UNLOCK_DIGEST;
  return digest;
}

// Start reads this to decide on reopening, so an override must be in place before Start runs to
// count there.
bool& DebugConsole::development_build() {
  static bool development = RB_DEV_CONSOLE != 0;
  return development;
}

void DebugConsole::AddCommand(const std::string& name, const std::string& description,
                              std::function<void(const std::string&)> callback, bool enable_on_locked_console) {
  // Without an instance the command is dropped, not queued, so callers must wait until the
  // console's Awake has run.
  if (instance) instance->commands_.Add(name, description, std::move(callback), enable_on_locked_console);
}

engine::GameObject* DebugConsole::AddTab(const std::string& name, engine::GameObject* tab) {
  // A null result means that there was no console to take the tab, and the tab object is left as
  // it was.
  if (!instance || !instance->console) return nullptr;
  return instance->console->AddTab(name, tab);
}

void DebugConsole::AddSDKVersion(const std::string& name, const std::string& version) {
  if (instance && instance->console) instance->console->LogVersion(name + ": " + version);
}

void DebugConsole::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, input);
  RB_FIELD(v, console);
  RB_FIELD(v, input_field);
  RB_FIELD(v, consoleContainer);
  RB_FIELD(v, txtGameInfo);
  RB_FIELD(v, console_active);
  RB_FIELD(v, input_active);
  RB_FIELD(v, input_timeout);
}

void DebugConsole::Awake() {
  // A second console destroys itself and leaves the first in charge. Start, Update, OnEnable and
  // OnDestroy compare instance with this, so the rejected one does not act in the meantime or
  // clear the first one's state.
  if (instance && instance.get() != this) {
    engine::Destroy(this);
    return;
  }
  instance = this;
  // An interface that was already assigned through the fields is kept; the built-in tabs are added
  // in both cases.
  if (!console) BuildInterface();
  CreateBuiltInTabs();
  // Must follow CreateBuiltInTabs, which is what sets content_sdk_debugging.
  if (console && console->content_sdk_debugging) console->content_sdk_debugging->Init();
  // The callback is static and captures nothing: it looks up instance on each call, so it never
  // holds a pointer to a console that has gone.
  AdService::on_show_finished = [](const std::string& network, const std::string& type, bool reward) {
    if (instance) instance->UpdateLastAdInfo(network, type, reward);
  };
}

void DebugConsole::OnEnable() {
  // A nonzero logListener_ means that the listener is registered, so enabling twice does not make
  // every line appear twice.
  if (instance.get() != this || logListener_) return;
  // This can run on whichever thread writes the log, so it only queues. The line arrives as a view
  // and is copied, since its text need not outlive the call.
  logListener_ = engine::Log::AddListener([](engine::LogLevel level, std::string_view line) {
    std::lock_guard lock(Pending().mutex);
    Pending().lines.emplace_back(level, std::string(line));
  });
}

void DebugConsole::OnDisable() {
  if (!logListener_) return;
  engine::Log::RemoveListener(logListener_);
  // Back to zero, so that the next OnEnable registers again. Lines already queued stay there and
  // are shown by the next Update.
  logListener_ = 0;
}

void DebugConsole::OnDestroy() {
  if (instance.get() != this) return;
  instance = nullptr;
  AdService::on_show_finished = nullptr;
  // Leftover lines are dropped so that a later console does not begin with the rows of this one.
  std::lock_guard lock(Pending().mutex);
  Pending().lines.clear();
}

void DebugConsole::Start() {
  if (instance.get() != this) return;
  // Passes false for enable_on_locked_console, as "help" does below; commands added through
  // AddCommand choose for themselves.
  commands_.Add(
      "close", "Closes console", [this](const std::string& line) { Close(line); }, false);
  commands_.Add(
      "help", "List of all commands", [this](const std::string& line) { ListAllCommands(line); }, false);
  // The stored listener handle keeps a line from being handled twice should the field already be
  // connected.
  if (input_field && !endEditListener_) {
    endEditListener_ =
        input_field->onEndEdit.AddListener([this](const std::string& line) { onInputFieldChange(line); });
  }
  // The closed state is set by hand instead of through Close, because Close saves 0 under
  // KEY_CONSOLE_ENABLED and would wipe the value that is read a few lines below.
  input_timeout = 0;
  console_active = false;
  input_active = false;
  SetShown(false, false);
  AddSDKVersion("Plumkin package", PACKAGE_VERSION);
  if (ReopensAtStart(development_build(), SavedData::GetInt(KEY_CONSOLE_ENABLED, 0))) {
    Show();
    // Show opens the tabs but not the field, so a reopened console needs this call to get its
    // command line.
    ShowUnlockField();
  }
}

void DebugConsole::Update() {
  if (instance.get() != this) return;
  DrainLog();
  LogNewVersions();
  if (console && console->content_sdk_debugging_logs) console->content_sdk_debugging_logs->FillSDKLogs();
  // Focus is given one Update after it was asked for. TryShow runs further down, so a field it
  // opens in this frame is focused in the next.
  if (focusPending_ && input_field && input_active) input_field->ActivateInputField();
  // Cleared even if the field could not be focused, so an old request cannot take the focus later.
  focusPending_ = false;
  if (console_active) UpdateGameInfo();
  TryShow();
  // Real time: the field must also time out over a paused game.
  if (input_active && !console_active) {
    input_timeout -= engine::Time::unscaledDeltaTime;
    // The time limit applies to a field waiting over a closed console. Once Show has run, the
    // field stays until Close.
    if (input_timeout <= 0) Close();
  }
}

void DebugConsole::DrainLog() {
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
  {
    // The lock is held just for the swap. Building rows under it would stall logging threads, and
    // a line logged while a row is built would make the listener lock the same non-recursive mutex
    // again.
    std::lock_guard lock(Pending().mutex);
    lines.swap(Pending().lines);
  }
  // Without a console the lines are already out of the queue and are dropped here, so the queue
  // cannot grow without end.
  if (!console || lines.empty()) return;
  // A burst longer than the tab keeps would only be built to be dropped.
  const std::size_t keep =
      console->content_logs ? static_cast<std::size_t>(std::max(0, console->content_logs->rows_limit)) : 0;
  const std::size_t first = lines.size() > keep ? lines.size() - keep : 0;
  for (std::size_t i = first; i < lines.size(); ++i) console->HandleLog(lines[i].second, "", TypeOf(lines[i].first));
}

void DebugConsole::LogNewVersions() {
  const auto& versions = AdService::sdk_versions();
  // versionsShown_ is the index of the first entry not yet passed on, so services may register
  // late. This relies on the list only growing at its end: an entry inserted earlier would be
  // missed.
  for (; versionsShown_ < versions.size(); ++versionsShown_) {
    AddSDKVersion(versions[versionsShown_].first, versions[versionsShown_].second);
  }
}

// Changes visibility only; the callers keep console_active, input_active and the saved value in
// step with it.
void DebugConsole::SetShown(bool container, bool field) {
  if (consoleContainer) consoleContainer->SetActive(container);
  if (console) console->gameObject()->SetActive(container);
  if (input) input->SetShown(field);
}

void DebugConsole::UpdateLastAdInfo(const std::string& ad_network, const std::string& ad_type, bool reward_given) {
  if (console && console->content_ads && console->content_ads->last_ad_info) {
    console->content_ads->last_ad_info->text = ConsoleTexts::LastAdInfo(ad_network, ad_type, reward_given);
  }
}

void DebugConsole::Show() {
  // Repeated calls change nothing and do not write the saved value again.
  if (console_active) return;
  if (consoleContainer) consoleContainer->SetActive(true);
  if (console) console->gameObject()->SetActive(true);
  console_active = true;
  // Start reads this back in the next run to decide whether the console reopens.
  SavedData::SetInt(KEY_CONSOLE_ENABLED, 1);
}

void DebugConsole::ShowUnlockField() {
  if (input) input->SetShown(true);
  // Restarts the full waiting time each time the field is opened.
  input_timeout = UnlockFieldTimer::FIELD_SECONDS;
  input_active = true;
  // The field has only just been made active, so focusing is left to the next Update.
  focusPending_ = true;
}

void DebugConsole::TryShow() {
  if (input_active || !ActionButton::counter().Reached()) return;
  // The taps are used up here; otherwise the reached count would open the field again as soon as
  // it closed.
  ActionButton::Reset();
  ShowUnlockField();
}

void DebugConsole::Close(const std::string& /*command*/) {
  // Taps made while the field was up are dropped as well, so they cannot reopen it in the next
  // frame.
  ActionButton::Reset();
  console_active = false;
  input_active = false;
  input_timeout = 0;
  SetShown(false, false);
  // Written on every way of closing, including a field that timed out, so the next start finds the
  // console marked as closed.
  SavedData::SetInt(KEY_CONSOLE_ENABLED, 0);
}

void DebugConsole::ListAllCommands(const std::string& /*entered_text*/) {
  // The list appears as a row in the Logs tab; without that tab the command has no output.
  if (console && console->content_logs) console->content_logs->AddLog(commands_.ListAll(), Console::Log);
}

void DebugConsole::UpdateGameInfo() {
  if (!txtGameInfo) return;
  // Runs each frame while the console is open. The frame time is unscaled, so a paused or slowed
  // game does not distort it.
  txtGameInfo->text = ConsoleTexts::GameInfo(
      AppConfig::production_app_id, engine::SceneManager::GetActiveScene().name(), engine::Time::unscaledDeltaTime);
}

void DebugConsole::onInputFieldChange(const std::string& typed) {
  // The field hands over its own text, which clearing it would empty.
  const std::string entered_text = typed;
  if (input_field) input_field->SetTextWithoutNotify("");
  // Decide only chooses; the switch below carries the choice out. It is told whether the console
  // is open, so the same text can lead to different actions before and after unlocking.
  const TypedLine line = TypedLine::Decide(entered_text, console_active, UnlockCheck(unlock_digest()), commands_);
  switch (line.action) {
    case TypedLine::Action::Nothing:
      break;
    case TypedLine::Action::Run: {
      // The command may replace commands; its callback must outlive the call.
      auto callback = line.command->commandCallback;
      // The callback receives the whole typed line, command word included, and must pick out its
      // own arguments.
      if (callback) callback(entered_text);
      break;
    }
    case TypedLine::Action::NotFound:
      if (console && console->content_logs)
        console->content_logs->AddLog(TypedLine::NotFoundText(line.word), Console::Log);
      break;
    case TypedLine::Action::Unlock:
      // The field is already up at this point, so after unlocking it stays as the command line and
      // gets its focus back below.
      Show();
      break;
    case TypedLine::Action::Close:
      // Close clears input_active, so the focus request after the switch is skipped.
      Close();
      break;
  }
  // The open console keeps its command line ready for the next one.
  if (console_active && input_active) focusPending_ = true;
}

void DebugConsole::BuildInterface() {
  engine::Transform* root = &transform();
  // A canvas that is already on the object keeps its own sorting order; 950 is set only on one
  // added here.
  if (!GetComponent<engine::Canvas>()) gameObject()->AddComponent<engine::Canvas>()->sortingOrder = 950;

  // A square of 110 by 110 in the top left corner. It hangs from the root and not from the
  // container, so it still takes taps while the console is hidden.
  engine::GameObject* hotSpot = W::Element(root, "HotSpot", {{0, 1}, {0, 1}, {0, -110}, {110, 0}});
  hotSpot->AddComponent<ActionButton>()->rect_transform = hotSpot->GetComponent<engine::RectTransform>();

  // Holds the panel, the menu and the top bar, so switching this one object off hides them
  // together.
  engine::Image* container = W::Panel(root, "ConsoleContainer", W::Fill(), W::kPanel);
  consoleContainer = container->gameObject();
  engine::GameObject* panel = W::Element(&container->transform(), "Panel", W::Fill());
  Console* tabs = panel->AddComponent<Console>();
  console = tabs;
  tabs->parent_canvas = panel->GetComponent<engine::RectTransform>();
  engine::GameObject* menu = W::Element(&panel->transform(), "NavigationMenu", {{0, 1}, {1, 1}, {8, -48}, {-8, -4}});
  auto* grid = menu->AddComponent<engine::GridLayoutGroup>();
  grid->spacing = {8.6f, 8.6f};
  tabs->navigation_menu = menu->GetComponent<engine::RectTransform>();
  tabs->navigation_menu_layout = grid;

  // Opaque, and drawn after the tabs: a list scrolled up never shows through the bar.
  W::Panel(&container->transform(), "TopBarBack", {{0, 1}, {1, 1}, {0, -96}, {0, -48}}, {0.07f, 0.08f, 0.12f, 1});
  // The bar lies 52 to 94 below the top edge, inside its backing strip of 48 to 96 and under the
  // menu, which ends at 48.
  engine::GameObject* bar = W::Element(&container->transform(), "TopBar", {{0, 1}, {1, 1}, {8, -94}, {-8, -52}});
  // The click handler holds a Ref and tests it, so a click after the panel is destroyed does
  // nothing.
  engine::Ref<Console> panelRef = tabs;
  W::MakeButton(&bar->transform(), "Tabs", {{0, 0}, {0, 1}, {0, 0}, {140, 0}}, "Tabs")->onClick.AddListener([panelRef] {
    if (panelRef) panelRef->ShowHideButtons();
  });
  W::MakeButton(&bar->transform(), "Close", {{0, 0}, {0, 1}, {150, 0}, {290, 0}}, "Close", W::kRed)
      ->onClick.AddListener([this] { Close(); });
  // The text starts at 300, 10 past the end of the Close button.
  txtGameInfo =
      W::Label(&bar->transform(), "GameInfo", {{0, 0}, {1, 1}, {300, 0}, {0, 0}}, "", 13, engine::TextAlignment::Right);

  // A child of the root, not of the container: the unlock field has to show while the console
  // itself is still hidden.
  engine::Image* strip = W::Panel(root, "Input", {{0, 0}, {1, 0}, {0, 0}, {0, 48}}, W::kPanel);
  input = strip->gameObject()->AddComponent<Input>();
  engine::Image* box =
      W::Panel(&strip->transform(), "Field", {{0, 0}, {1, 1}, {8, 6}, {-8, -6}}, {0.93f, 0.94f, 0.97f, 1});
  auto* field = box->gameObject()->AddComponent<engine::InputField>();
  field->characterLimit = 200;
  engine::Text* typed = W::Label(&box->transform(), "Text", {{0, 0}, {1, 1}, {10, 0}, {-10, 0}}, "");
  typed->color = W::kDarkText;
  engine::Text* hint = W::Label(&box->transform(), "Placeholder", {{0, 0}, {1, 1}, {10, 0}, {-10, 0}},
                                "Type here; 'help' lists the commands");
  hint->color = {0.45f, 0.47f, 0.55f, 1};
  field->textComponent = typed;
  field->placeholder = hint;
  // Start connects onEndEdit to this field, so it must be assigned before Start runs.
  input_field = field;
}

void DebugConsole::CreateBuiltInTabs() {
  // Tabs are parented to the console and registered with it, so there is nothing to do without
  // one.
  if (!console) return;
  Console& tabs = *console;
  engine::Transform* parent = &tabs.transform();

  // Ads: the slots on the left, the last completed ad and the consent values on the right.
  engine::GameObject* adsTab = NewTab(parent, "Ads");
  // Full width: a slot's title is long.
  engine::ScrollRect* slots = W::ScrollList(&adsTab->transform(), "Slots", {{0, 0.34f}, {1, 1}, {0, 0}, {0, 0}});
  auto* ads = adsTab->AddComponent<ContentAds>();
  ads->scroll_panel = slots->content;
  ads->scroll_rect = slots;
  // The lower 34 percent of the tab is split in halves: this label takes the left one and the
  // consent values the right.
  ads->last_ad_info = W::Label(&adsTab->transform(), "LastAdInfo", {{0, 0}, {0.5f, 0.34f}, {12, 0}, {0, -6}},
                               "Last completed ad info:\nnone yet");
  ads->consent_age_info =
      W::Label(&adsTab->transform(), "ConsentAgeInfo", {{0.5f, 0}, {1, 0.34f}, {0, 0}, {-12, -6}}, "");
  tabs.content_ads = ads;
  tabs.AddTab("Ads", adsTab);

  tabs.content_versions = MakeTextTab(parent, "Versions", {W::kWhite}, false);
  tabs.AddTab("Versions", tabs.content_versions->gameObject());

  ContentText* logs = MakeTextTab(parent, "Logs", kLogColors, true);
  // Both log tabs get a link back to the console panel; the Versions tab is made without one.
  logs->panel = console;
  engine::Ref<ContentText> logsRef = logs;
  std::vector<engine::Text*> labels;
  ButtonBar(&logs->transform(),
            {{"Pause Logs",
              [logsRef] {
                if (logsRef) logsRef->ChangePauseState();
              }},
             {"Save",
              [logsRef] {
                if (logsRef) logsRef->SaveLogs(false);
              }},
             {"Copy",
              [logsRef] {
                if (logsRef) logsRef->CopyLogs(false);
              }}},
            &labels);
  // Takes the label of the first button, so "Pause Logs" must stay first in the list above.
  logs->stop_button_text = labels.front();
  tabs.content_logs = logs;
  tabs.AddTab("Logs", logs->gameObject());

  engine::GameObject* statsTab = NewTab(parent, "Stats");
  auto* stats = statsTab->AddComponent<ContentStats>();
  // Pointers to the Ref fields, so the loop below can both create each label and assign it to its
  // field. The order here is the order on screen.
  engine::Ref<engine::Text>* statLabels[] = {
      &stats->text_forced_ads_timeout,        &stats->text_forced_ads_branch_end_timeout,
      &stats->text_interstitial_show_counter, &stats->text_interstitial_video_show_counter,
      &stats->text_rewarded_show_counter,     &stats->text_total_ads_shown_counter};
  // Each label is 34 high on a step of 40: the first runs from -10 to -44, the second from -50 to
  // -84, and the sixth ends at -244.
  float top = -10;
  for (auto* label : statLabels) {
    *label = W::Label(&statsTab->transform(), "Stat", {{0, 1}, {1, 1}, {12, top - 34}, {-12, top}}, "");
    top -= 40;
  }
  tabs.content_stats = stats;
  tabs.AddTab("Stats", statsTab);

  engine::GameObject* debuggingTab = NewTab(parent, "SDK Debugging");
  engine::ScrollRect* services = W::ScrollList(&debuggingTab->transform(), "Services", W::Fill());
  auto* debugging = debuggingTab->AddComponent<ContentSDKDebugging>();
  debugging->tList = services->content;
  debugging->scroll_rect = services;
  debugging->textLoading = W::Label(&debuggingTab->transform(), "Loading", {{0, 1}, {1, 1}, {12, -44}, {-12, -8}},
                                    "No SDK service has registered yet");
  // Awake calls Init on this right after the tabs are made, so its list and label must be set by
  // then.
  tabs.content_sdk_debugging = debugging;
  tabs.AddTab("SDK Debugging", debuggingTab);

  ContentText* sdkLogs = MakeTextTab(parent, "SDK Debugging Logs", {{0.55f, 0.85f, 1, 1}}, true);
  // Marks this ContentText as the SDK log; its buttons pass true to SaveLogs and CopyLogs, where
  // the Logs tab passes false.
  sdkLogs->isSDKLogs = true;
  sdkLogs->panel = console;
  engine::Ref<ContentText> sdkRef = sdkLogs;
  ButtonBar(&sdkLogs->transform(), {{"Save",
                                     [sdkRef] {
                                       if (sdkRef) sdkRef->SaveLogs(true);
                                     }},
                                    {"Copy", [sdkRef] {
                                       if (sdkRef) sdkRef->CopyLogs(true);
                                     }}});
  tabs.content_sdk_debugging_logs = sdkLogs;
  tabs.AddTab("SDK Debugging Logs", sdkLogs->gameObject());

  engine::GameObject* testsTab = NewTab(parent, "Integration tests");
  // Leaves 48 at the bottom for the button bar and 44 at the top for the status line.
  engine::ScrollRect* results = W::ScrollList(&testsTab->transform(), "Results", {{0, 0}, {1, 1}, {0, 48}, {0, -44}});
  auto* integration = testsTab->AddComponent<ContentIntegrationTest>();
  engine::Ref<ContentIntegrationTest> testsRef = integration;
  ButtonBar(&testsTab->transform(), {{"Copy", [testsRef] {
                                        if (testsRef) testsRef->CopyResults();
                                      }}});
  integration->transform_content_list = results->content;
  integration->scrollRect = results;
  integration->status = W::Label(&testsTab->transform(), "Status", {{0, 1}, {1, 1}, {12, -40}, {-12, -4}}, "");
  integration->log_colors = {{1, 0.35f, 0.33f, 1}, {0.4f, 0.9f, 0.45f, 1}};
  tabs.content_integration_tests = integration;
  tabs.AddTab("Integration tests", testsTab);
  // The controller sits on the console's own object, not on the tab, so hiding the tab does not
  // switch it off. One that is already there is kept.
  if (!GetComponent<IntegrationTestController>()) gameObject()->AddComponent<IntegrationTestController>();

  // The configuration and the device, as the other parts of the SDK would add their own tabs.
  const std::pair<const char*, std::string (*)()> infoTabs[] = {{"Config", &ConsoleFacts::ConfigText},
                                                                {"Device", &ConsoleFacts::DeviceText}};
  for (auto [name, source] : infoTabs) {
    engine::GameObject* tab = NewTab(parent, name);
    engine::ScrollRect* scroll = W::ScrollList(&tab->transform(), "Scroll", W::Fill());
    auto* info = tab->AddComponent<ContentInfo>();
    info->text = W::Label(&scroll->content->transform(), "Text", W::RowOf(40), "", 18);
    // Stores the function, not its text: nothing is read here, and ContentInfo calls it when it
    // refreshes.
    info->source = source;
    tabs.AddTab(name, tab);
  }
}

// Lists each console component that the code above adds, and also row types that it does not
// create itself. A new component type needs its own line here to be known to the registry.
void RegisterConsoleComponents() {
  engine::ComponentRegistry::Register<DebugConsole>();
  engine::ComponentRegistry::Register<ActionButton>();
  engine::ComponentRegistry::Register<Input>();
  engine::ComponentRegistry::Register<Console>();
  engine::ComponentRegistry::Register<ContentText>();
  engine::ComponentRegistry::Register<LogEntry>();
  engine::ComponentRegistry::Register<IntegrationTestEntry>();
  engine::ComponentRegistry::Register<ContentAds>();
  engine::ComponentRegistry::Register<AdServiceData>();
  engine::ComponentRegistry::Register<ContentStats>();
  engine::ComponentRegistry::Register<ContentSDKDebugging>();
  engine::ComponentRegistry::Register<SDKDebuggingEntry>();
  engine::ComponentRegistry::Register<SDKDebuggingLogEntry>();
  engine::ComponentRegistry::Register<ContentInfo>();
  engine::ComponentRegistry::Register<ContentIntegrationTest>();
  engine::ComponentRegistry::Register<IntegrationTestController>();
}

}  // namespace Plumkin
