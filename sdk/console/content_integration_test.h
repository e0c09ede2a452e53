#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "sdk/console/integration_tests.h"

namespace Plumkin {

class IntegrationTestEntry;

// The Integration tests tab: one row per test, rewritten on every run, and the status line.
class ContentIntegrationTest : public engine::Component {
  RB_COMPONENT(ContentIntegrationTest)

 public:
  engine::Ref<engine::RectTransform> transform_content_list;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::Text> status;
  std::vector<engine::Color> log_colors;  // failed, passed
  std::vector<engine::Ref<IntegrationTestEntry>> integration_test_entries;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void UpdateTimer(float timer);
  void UpdateTestResult(const IntegrationTestResults& results);
  // Every row's whole text, without its colours, to the clipboard.
  void CopyResults();

 private:
  std::vector<std::string> rowTitles_;  // beside integration_test_entries
};

// Runs the integration tests on their schedule and shows the results in the console's tab.
class IntegrationTestController : public engine::Component {
  RB_COMPONENT(IntegrationTestController)

 public:
  // The packed data, under the streaming-assets folder.
  static constexpr const char* DATA_PATH = "Plumkin/integration_tests.json";

  std::vector<std::unique_ptr<IntegrationTest>> integration_tests;
  IntegrationTestSchedule schedule;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  static std::vector<std::unique_ptr<IntegrationTest>> GetTests();
};

}  // namespace Plumkin
