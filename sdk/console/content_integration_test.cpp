/*
 * Loads the integration tests, runs them when their schedule says so and shows the results as rows
 * of a console tab. Start reads the tests; Update ticks the schedule, gathers facts, runs the
 * tests and hands each list of result lines, then the summary, to the tab. The tab may be absent,
 * in which case the tests still run. Rows are reused between runs, so rowTitles_ and
 * integration_test_entries must keep the same length and order.
 */
#include "sdk/console/content_integration_test.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/clipboard.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "sdk/console/console_facts.h"
#include "sdk/console/console_panel.h"
#include "sdk/console/console_rows.h"
#include "sdk/console/debug_console.h"

namespace Plumkin {
namespace {

// Each part is clamped first so that it fits two digits. A part of 0.5 gives 127.5, which rounds
// to 128 and is written "80"; opaque red is "FF0000FF".
std::string Hex(engine::Color c) {
  const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  char buffer[12];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return buffer;
}

ContentIntegrationTest* Tab() {
  if (!DebugConsole::instance || !DebugConsole::instance->console) return nullptr;
  return DebugConsole::instance->console->content_integration_tests.get();
}

}  // namespace

void ContentIntegrationTest::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, transform_content_list);
  RB_FIELD(v, scrollRect);
  RB_FIELD(v, status);
  RB_FIELD(v, log_colors);
}

void ContentIntegrationTest::OnEnable() {
  if (!scrollRect) return;
  ConsoleRows::ScrollToBottom(*scrollRect);
  scrollRect->SetHorizontalNormalizedPosition(0);
}

void ContentIntegrationTest::UpdateTimer(float timer) {
  if (status) status->text = IntegrationTexts::Status(timer);
}

// The text of the first result line is the row's key, so a list whose first line changes gets a
// new row.
void ContentIntegrationTest::UpdateTestResult(const IntegrationTestResults& results) {
  if (results.empty() || !transform_content_list) return;
  // Each test keeps its row, found by the title it was made with.
  const std::string& title = results.front().text;
  IntegrationTestEntry* row = nullptr;
  for (std::size_t i = 0; i < integration_test_entries.size(); ++i) {
    if (integration_test_entries[i] && rowTitles_[i] == title) row = integration_test_entries[i].get();
  }
  if (!row) {
    row = ConsoleRows::MakeTestRow(&transform_content_list->transform(), "");
    // Both lists grow together, because the search above reads them with one index.
    integration_test_entries.push_back(row);
    rowTitles_.push_back(title);
  }
  // Plain red and green stand in when log_colors is too short.
  const engine::Color failed = log_colors.size() > 0 ? log_colors[0] : engine::Color{1, 0, 0, 1};
  const engine::Color passed = log_colors.size() > 1 ? log_colors[1] : engine::Color{0, 1, 0, 1};
  row->text->text = IntegrationTexts::RowText(results, Hex(failed), Hex(passed));
  // Init has to follow the new text, which it takes over as the row's full text; a row the user
  // opened stays open.
  row->Init();
  // Follows the results only when the view is already near the bottom, so someone reading higher
  // up is not moved.
  if (scrollRect && ConsoleRows::IsNearBottom(*scrollRect)) ConsoleRows::ScrollToBottom(*scrollRect);
}

void ContentIntegrationTest::CopyResults() {
  std::string text;
  for (const auto& row : integration_test_entries) {
    if (row) text += engine::Text::StripRichText(row->full_text);
  }
  engine::Clipboard::Set(text);
  engine::Log::Info("Integration test results were coppied");
}

// The values live in `schedule` but are visited under plain names, as if they were the
// controller's own fields.
void IntegrationTestController::Fields(engine::FieldVisitor& v) {
  v.Field("timer", schedule.timer);
  v.Field("next_timer", schedule.next_timer);
  v.Field("all_tests_passed", schedule.all_tests_passed);
}

void IntegrationTestController::Start() { integration_tests = GetTests(); }

std::vector<std::unique_ptr<IntegrationTest>> IntegrationTestController::GetTests() {
  const auto path = engine::Paths::StreamingAssetsPath() / DATA_PATH;
  const std::optional<std::string> text = engine::Files::ReadText(path);
  // A missing file gives no tests at all, while one that fails to parse is logged and the registry
  // is asked with default data.
  if (!text) {
    engine::Log::Info("No test integration data file found!");
    return {};
  }
  std::string error;
  std::optional<IntegrationTestDataRoot> data = IntegrationTestDataRoot::Parse(*text, &error);
  if (!data) {
    engine::Log::Error(path.string() + ": the integration test data could not be read: " + error);
    data = IntegrationTestDataRoot{};
  }
  return IntegrationTestRegistry::GetTests(data);
}

void IntegrationTestController::Update() {
  ContentIntegrationTest* tab = Tab();
  if (schedule.all_tests_passed) return;
  const bool due = schedule.Tick(engine::Time::deltaTime);
  if (tab) tab->UpdateTimer(schedule.timer);
  if (!due) return;
  IntegrationRun run = IntegrationRun::Run(integration_tests, ConsoleFacts::Gather(DebugConsole::development_build()));
  if (tab) {
    for (const IntegrationTestResults& lines : run.tests) tab->UpdateTestResult(lines);
    tab->UpdateTestResult(run.summary);
  }
  schedule.Finish(run.all_passed);
  // Once all_tests_passed is set, the early return above stops further status updates, so the last
  // one is written here.
  if (run.all_passed && tab) tab->UpdateTimer(schedule.timer);
}

}  // namespace Plumkin
