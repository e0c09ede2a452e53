#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace Plumkin {

// A row that shows a short form of its text and the whole text when clicked, and grows to fit
// what it shows.
class ExpandableRow : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::RectTransform> rt;
  std::string full_text;
  std::string short_text;
  bool show_full = false;
  bool update_size = true;

  void Fields(engine::FieldVisitor& v) override;
  // Takes the label's text as the full text and shows the short form.
  void Init();
  void Toggle();
  void Update() override;

 protected:
  virtual std::string ShortOf(const std::string& full) const = 0;

 private:
  int clickListener_ = 0;
};

// A row of a text tab: its first line, cut to 100 characters, until clicked; a copy button.
class LogEntry : public ExpandableRow {
  RB_COMPONENT(LogEntry)

 public:
  static constexpr float COPY_LABEL_SECONDS = 3;

  engine::Ref<engine::Text> copy_button_text;
  bool is_debug_log = false;
  float coppy_button_timer = -1;

  // Every row, in creation order.
  static std::vector<engine::Ref<LogEntry>>& instances();

  void Fields(engine::FieldVisitor& v) override;
  // Joins the list of rows, then as ExpandableRow::Init.
  void Init();
  void Update() override;
  void OnDestroy() override;
  void CopyToClipboard();

 protected:
  std::string ShortOf(const std::string& full) const override;
};

// A row of the integration-test tab: its first line (the test's title) until clicked.
class IntegrationTestEntry : public ExpandableRow {
  RB_COMPONENT(IntegrationTestEntry)

 protected:
  std::string ShortOf(const std::string& full) const override;
};

namespace ConsoleRows {
// A log row under `parent`: a clickable text and, with `copyButton`, a copy button.
LogEntry* MakeLogRow(engine::Transform* parent, const std::string& text, engine::Color color, bool copyButton);
IntegrationTestEntry* MakeTestRow(engine::Transform* parent, const std::string& text);
// Near the bottom: the view shows the last 40 units of its content.
bool IsNearBottom(const engine::ScrollRect& scroll);
void ScrollToBottom(engine::ScrollRect& scroll);
}  // namespace ConsoleRows

}  // namespace Plumkin
