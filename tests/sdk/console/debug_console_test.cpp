/*
 * Drives the whole debug console the way a player does, with pointer presses, typed text and
 * frames, and checks what it shows and saves. Start builds the console under a canvas; Press,
 * TapHotSpot and Type feed input and tick the runtime so that the input is handled. Results are
 * read from the console's own fields, from the static lists of log and service rows, and from the
 * clipboard, saved data and a temporary folder. Much of this state is static, so SetUp and
 * TearDown reset it around each test.
 */
#include "sdk/console/debug_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/platform/clipboard.h"
#include "engine/platform/files.h"
#include "engine/ui/canvas.h"
#include "engine/ui/interface.h"
#include "sdk/ads/ad_service.h"
#include "sdk/ads/ad_services.h"
#include "sdk/console/console_panel.h"
#include "sdk/console/console_rows.h"
#include "sdk/console/content_integration_test.h"
#include "sdk/console/content_tabs.h"
#include "sdk/core/app_config.h"
#include "sdk/core/saved_data.h"
#include "sdk/core/sdk_debug.h"
#include "tests/support/platform_sandbox.h"
#include "tests/support/temp_dir.h"

namespace Plumkin {
namespace {

constexpr const char* kPhrase = "choo choo";

// The console over a fresh install, driven frame by frame through the same input a player uses.
class DebugConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before SavedData::Init, so that saved data starts from the temporary folder and not
    // from the machine's own.
    testing_support::UsePlatformFolder(dir_.path());
    // Keeps log lines out of the test output. They still reach the console's rows, as the platform
    // log test relies on.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    SavedData::Reset();
    SavedData::Init();
    SDKDebug::Reset();
    AdServices::Reset();
    engine::Clipboard::Reset();
    // The console is given just the digest; the phrase itself is typed in through the field.
    DebugConsole::unlock_digest() = UnlockCheck::computeHash(kPhrase);
    // With this off, a saved flag cannot reopen the console, so tests start with it closed unless
    // they switch it on.
    DebugConsole::development_build() = false;
  }
  void TearDown() override {
    // The callback is static and would otherwise outlast the objects of this test.
    AdService::on_show_finished = nullptr;
    SDKDebug::Reset();
    SavedData::Reset();
    testing_support::ResetPlatform();
  }

  DebugConsole* Start() {
    engine::GameObject* root = engine::CreateGameObject("DebugConsole");
    root->AddComponent<engine::Canvas>();
    auto* console = root->AddComponent<DebugConsole>();
    // One frame lets the new component start before a test touches its fields. The runtime's scene
    // owns the console, so callers must not delete the returned pointer.
    Frames(1);
    return console;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_.Tick(1.f / 60);
  }
  // Press and release get a frame each, because both within one frame might not be seen as a tap.
  void Press(engine::Vec2 at) {
    engine::Input::FeedPointer(at, true);
    Frames(1);
    engine::Input::FeedPointer(at, false);
    Frames(1);
  }
  void TapHotSpot(int times) {
    // This point lies within the spot where taps are counted; the screen's middle, used elsewhere,
    // does not.
    for (int i = 0; i < times; ++i) Press({30, 30});
  }
  // Through the field, as a keyboard types: the text, then Return.
  void Type(DebugConsole& console, const std::string& line) {
    // Typed text goes to the focused field. After a line has been entered the field may have lost
    // the focus, so it is taken back only when needed.
    if (!console.input_field->isFocused()) console.input_field->ActivateInputField();
    engine::Input::FeedText(line);
    engine::Input::FeedKey(engine::KeyCode::Return, true);
    engine::Input::FeedKey(engine::KeyCode::Return, false);
    Frames(2);
  }
  ContentText& Logs(DebugConsole& console) { return *console.console->content_logs; }
  std::vector<std::string> RowTexts() {
    std::vector<std::string> texts;
    // The list can hold empty entries, which are skipped. Texts come in the order the rows were
    // added and in full, not in the shortened form shown on screen.
    for (const auto& row : LogEntry::instances()) {
      if (row) texts.push_back(row->full_text);
    }
    return texts;
  }

  testing_support::TempDir dir_;
  // Members are destroyed in reverse order, so the runtime and its objects go first, while the
  // folder still exists.
  engine::Runtime runtime_;
};

TEST_F(DebugConsoleTest, SevenTapsShowTheFieldForFifteenSecondsAndSixThenElsewhereDoNot) {
  DebugConsole* console = Start();
  TapHotSpot(6);
  Press({640, 360});
  // The press elsewhere throws the six taps away instead of adding a seventh.
  EXPECT_EQ(ActionButton::actions_couted(), 0);
  EXPECT_FALSE(console->input_active);

  TapHotSpot(7);
  Frames(1);
  EXPECT_TRUE(console->input_active);
  EXPECT_TRUE(console->input->gameObject()->activeSelf());
  // The press that showed the field does not end its editing: it has the keyboard on the next frame.
  EXPECT_TRUE(console->input_field->isFocused());
  // 840 frames are 14 seconds, still inside the limit. The next 62 add a second and two spare
  // frames, which carries the timer safely past 15 despite float rounding.
  Frames(60 * 14);
  EXPECT_TRUE(console->input_active);
  Frames(60 * 1 + 2);
  EXPECT_FALSE(console->input_active);
  EXPECT_FALSE(console->input->gameObject()->activeSelf());
}

TEST_F(DebugConsoleTest, ThePhraseOpensAWrongLineClosesAndHelpListsTheCommands) {
  DebugConsole* console = Start();
  TapHotSpot(7);
  Type(*console, "not it");
  EXPECT_FALSE(console->input_active);
  EXPECT_FALSE(console->console_active);

  // The wrong line also hid the field, so all seven taps are needed again.
  TapHotSpot(7);
  Type(*console, kPhrase);
  EXPECT_TRUE(console->console_active);
  EXPECT_TRUE(console->consoleContainer->activeSelf());
  EXPECT_EQ(SavedData::GetInt(DebugConsole::KEY_CONSOLE_ENABLED, 0), 1);

  Type(*console, "help");
  Type(*console, "nope now");
  const auto rows = RowTexts();
  // Rows from opening the console may come first, so the two answers are counted from the end.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[rows.size() - 2],
            "List of all available commands:\n'close' - Closes console\n'help' - List of all commands");
  EXPECT_EQ(rows.back(), "Command 'nope' not found, use 'help' to get all commands");
  EXPECT_EQ(LogEntry::instances().back()->text->color, Logs(*console).log_colors[3]);

  Type(*console, "close");
  EXPECT_FALSE(console->console_active);
  EXPECT_EQ(SavedData::GetInt(DebugConsole::KEY_CONSOLE_ENABLED, 0), 0);
}

TEST_F(DebugConsoleTest, TheSavedFlagReopensTheConsoleOnlyInADevelopmentBuild) {
  for (bool development : {false, true}) {
    // Written in each round, so the second does not depend on what the first console left behind.
    SavedData::SetInt(DebugConsole::KEY_CONSOLE_ENABLED, 1);
    DebugConsole::development_build() = development;
    DebugConsole* console = Start();
    EXPECT_EQ(console->console_active, development) << development;
    EXPECT_EQ(console->input_active, development) << development;
    engine::Destroy(console->gameObject());
    // Destroyed objects go away with the next frame; waiting for it keeps the old console from
    // overlapping the new one.
    Frames(1);
  }
}

TEST_F(DebugConsoleTest, ALongRowShowsItsStartUntilClickedAndTheTabKeepsFiftyRows) {
  DebugConsole* console = Start();
  const std::string line(120, 'x');
  Logs(*console).AddLog(line + "\nsecond line", Console::Log);
  // The newest row is last. The pointer is good only while the row exists, and the 60 rows added
  // later push this one out.
  LogEntry* row = LogEntry::instances().back().get();
  EXPECT_EQ(row->text->text, std::string(100, 'x') + "...");
  // The click swaps the shortened first line for the full text, second line included.
  row->button->OnPointerClick({});
  EXPECT_EQ(row->text->text, line + "\nsecond line");

  row->CopyToClipboard();
  EXPECT_EQ(engine::Clipboard::Get(), line + "\nsecond line");
  EXPECT_EQ(row->copy_button_text->text, "Coppied!");

  for (int i = 0; i < 60; ++i) Logs(*console).AddLog("row " + std::to_string(i), Console::Log);
  // Surplus rows leave the list as frames pass, so the children are counted only afterwards. At
  // least 61 rows were added and the newest 50 remain.
  Frames(2);
  EXPECT_EQ(Logs(*console).transform_content_list->transform().children().size(), 50u);
  EXPECT_EQ(RowTexts().back(), "row 59");
}

TEST_F(DebugConsoleTest, ThePlatformLogAndTheSdkLogReachTheirTabsAndCanBeCopied) {
  DebugConsole* console = Start();
  // Registering the service is what gives it the single switch entry toggled below.
  SDKDebug::InitDebugService(SDKDebug::ServiceName::Kidoz);
  SDKDebug::Log(SDKDebug::ServiceName::Kidoz, "Kidoz: first");
  SDKDebug::Log(SDKDebug::ServiceName::Kidoz, "Kidoz: second");
  engine::Log::Warning("careful now");
  Frames(2);

  const auto rows = RowTexts();
  // Only the start is compared, since the row's full text goes on after the message.
  EXPECT_TRUE(std::find_if(rows.begin(), rows.end(),
                           [](const std::string& r) { return r.starts_with("careful now\n"); }) != rows.end());
  console->console->content_sdk_debugging_logs->CopyLogs(true);
  const std::string sdk = engine::Clipboard::Get();
  EXPECT_LT(sdk.find("Kidoz: first"), sdk.find("Kidoz: second")) << sdk;  // oldest first
  EXPECT_EQ(sdk.find("careful now"), std::string::npos);
  // Showing the messages empties the queue, so they are not added a second time.
  EXPECT_TRUE(SDKDebug::log_queue().empty());

  // The service's rows show only while its switch is on; the switch is saved.
  LogEntry* sdkRow = nullptr;
  for (const auto& r : LogEntry::instances()) {
    // No break: the last match wins, which is the newest SDK row.
    if (r && r->is_debug_log) sdkRow = r.get();
  }
  ASSERT_TRUE(sdkRow);
  EXPECT_FALSE(sdkRow->gameObject()->activeSelf());
  ASSERT_EQ(SDKDebuggingEntry::instances().size(), 1u);
  SDKDebuggingEntry::instances().front()->Toggle();
  EXPECT_TRUE(sdkRow->gameObject()->activeSelf());
  EXPECT_EQ(SavedData::GetInt("SDKDebugging_Kidoz_enabled", 0), 1);
}

TEST_F(DebugConsoleTest, SavedLogsGoToTheDataFolderUnderTheAppsName) {
  DebugConsole* console = Start();
  Logs(*console).AddLog("worth keeping", Console::Log);
  Logs(*console).SaveLogs(false);
  bool found = false;
  // The file name contains parts the test does not fix, so the folder is searched by the start and
  // end of the name.
  for (const auto& file : std::filesystem::directory_iterator(dir_.path())) {
    const std::string name = file.path().filename().string();
    if (name.ends_with("_logs.txt") && name.starts_with("_")) {
      found = true;
      const std::string text = *engine::Files::ReadText(file.path());
      EXPECT_NE(text.find("worth keeping"), std::string::npos);
      // Besides the rows, the saved text includes the state of the ad services, 0 after the reset.
      EXPECT_NE(text.find("AdServices.state: 0"), std::string::npos);
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(DebugConsoleTest, AFinishedShowIsReportedAsTheLastAd) {
  DebugConsole* console = Start();
  AdService service(AdService::SERVICE_SANDBOX);
  service.title = "Sandbox";
  AdData slot(99, "k", "k", AdData::TYPE_VIDEO, nullptr);
  service.ShowAd(slot);
  // No ad network is involved: the test reports completion itself, and the console picks it up and
  // rewrites its last-ad text.
  service.AdCompleted(true);
  EXPECT_EQ(console->console->content_ads->last_ad_info->text,
            "Last completed ad info:\nAd network: Sandbox\nAd type: video\nReward given: True\n");
}

TEST_F(DebugConsoleTest, ASlotShownFromTheConsoleIsReportedAtTheConsolesOwnPlacement) {
  Start();
  AdService service(AdService::SERVICE_SANDBOX);
  // The slot has a placement of its own, so the check below can tell whether the console replaced
  // it with "debug_console".
  AdLocation placement{AdLocation::KEYWORD_WATCH_AD_BUTTON, 1, 2, 3, 100, 1, nullptr};
  AdData slot(99, "k", "k", AdData::TYPE_VIDEO, &placement);
  slot.SetAdService(&service);
  auto* row = engine::CreateGameObject("Slot")->AddComponent<AdServiceData>();
  row->Init(&slot);
  row->ShowAd();  // not loaded yet: nothing
  EXPECT_EQ(service.ad_showing, nullptr);
  // Set by hand in place of a real load; the same call that did nothing before now shows the ad.
  slot.state = AdData::STATE_LOADED;
  row->ShowAd();
  ASSERT_TRUE(service.location_showing);
  EXPECT_EQ(service.location_showing->keyword.keyword(), "debug_console");
  EXPECT_EQ(service.location_showing->ad, &slot);
  EXPECT_EQ(AdServices::values().active_service, &service);
  // The service is a local variable, so the static pointer to it must be cleared before it goes
  // out of scope.
  AdServices::values().active_service = nullptr;
}

TEST_F(DebugConsoleTest, EachTestKeepsOneRowThatEveryRunRewrites) {
  std::filesystem::create_directories(dir_.path() / "Plumkin");
  ASSERT_TRUE(engine::Files::WriteAtomic(dir_.path() / IntegrationTestController::DATA_PATH,
                                         R"({"data": [{"test_class": "Plumkin.DummyTest", "enabled": true},
                                                      {"test_class": "Plumkin.Gone", "enabled": true}]})"));
  // Set before Start, so the tab finds the test list written above.
  engine::Paths::SetStreamingAssetsPath(dir_.path());
  DebugConsole* console = Start();
  ContentIntegrationTest& tab = *console->console->content_integration_tests;
  // Reads the row anew on each call, since its text changes between runs. at() throws if the row
  // is missing instead of reading past the end.
  const auto rowText = [&](std::size_t i) { return tab.integration_test_entries.at(i)->full_text; };

  // Six seconds are enough for the first run to finish and the countdown to the next to begin. A
  // class that cannot be found gets a row of its own and does not stop the others.
  Frames(60 * 6);
  ASSERT_EQ(tab.integration_test_entries.size(), 4u);  // compliance, dummy, missing class, summary
  EXPECT_NE(rowText(1).find(">Test exception</color>"), std::string::npos) << rowText(1);
  EXPECT_NE(rowText(2).find(">Could not find test class</color>"), std::string::npos);
  EXPECT_TRUE(tab.status->text.starts_with("Time till next attempt: ")) << tab.status->text;

  // Ten more seconds cover a second run. The count stays at four while the text of row 1 changes,
  // so rows are rewritten and not appended.
  Frames(60 * 10);
  ASSERT_EQ(tab.integration_test_entries.size(), 4u);
  EXPECT_NE(rowText(1).find(">Packages were not initialised</color>"), std::string::npos) << rowText(1);
}

}  // namespace
}  // namespace Plumkin
