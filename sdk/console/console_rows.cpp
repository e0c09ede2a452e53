/*
 * Builds the console's clickable text rows and keeps them sized to the text they show. A row is
 * put together first, and Init has to run once its label holds the text, since Init derives the
 * full and short forms from it. Clicks and new text merely raise update_size; the next Update
 * measures the label and sets the height. Log rows also keep themselves in a shared list, which
 * they leave when destroyed.
 */
#include "sdk/console/console_rows.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/clipboard.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "sdk/console/console_texts.h"
#include "sdk/console/console_widgets.h"

namespace Plumkin {

namespace W = ConsoleWidgets;

void ExpandableRow::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, button);
  RB_FIELD(v, text);
  RB_FIELD(v, rt);
  RB_FIELD(v, full_text);
  RB_FIELD(v, short_text);
  RB_FIELD(v, show_full);
  RB_FIELD(v, update_size);
}

// Can run again on a row whose label was rewritten: show_full is kept, so an open row stays open,
// and the stored listener id keeps one click from toggling twice.
void ExpandableRow::Init() {
  update_size = true;
  if (!text) return;
  full_text = text->text;
  short_text = ShortOf(full_text);
  text->text = show_full ? full_text : short_text;
  if (button && !clickListener_) clickListener_ = button->onClick.AddListener([this] { Toggle(); });
}

void ExpandableRow::Toggle() {
  show_full = !show_full;
  if (text) text->text = show_full ? full_text : short_text;
  update_size = true;
}

// update_size stays raised while the label or the rect is missing, so the resize happens once both
// are there.
void ExpandableRow::Update() {
  if (!update_size || !text || !rt) return;
  update_size = false;
  rt->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, text->preferredHeight() + 8);
}

std::vector<engine::Ref<LogEntry>>& LogEntry::instances() {
  static std::vector<engine::Ref<LogEntry>> rows;
  return rows;
}

void LogEntry::Fields(engine::FieldVisitor& v) {
  ExpandableRow::Fields(v);
  RB_FIELD(v, copy_button_text);
  RB_FIELD(v, is_debug_log);
  RB_FIELD(v, coppy_button_timer);
}

void LogEntry::Init() {
  // Rows of a hidden tab do not wake until it is shown, so the list is joined here.
  std::erase_if(instances(), [](const engine::Ref<LogEntry>& row) { return !row; });
  // A repeated Init must not list the row twice.
  if (std::none_of(instances().begin(), instances().end(), [this](const auto& row) { return row.get() == this; })) {
    instances().push_back(this);
  }
  ExpandableRow::Init();
}

// The timer rests below zero, starting at -1, so this part runs only after a copy. It counts 3
// seconds of unscaled time, which a time scale of 0 does not stop.
void LogEntry::Update() {
  if (coppy_button_timer >= 0) {
    coppy_button_timer -= engine::Time::unscaledDeltaTime;
    if (coppy_button_timer <= 0 && copy_button_text) copy_button_text->text = "Copy";
  }
  ExpandableRow::Update();
}

void LogEntry::OnDestroy() {
  std::erase_if(instances(), [this](const engine::Ref<LogEntry>& row) { return !row || row.get() == this; });
}

void LogEntry::CopyToClipboard() {
  if (copy_button_text) copy_button_text->text = "Coppied!";
  engine::Clipboard::Set(full_text);
  coppy_button_timer = COPY_LABEL_SECONDS;
}

std::string LogEntry::ShortOf(const std::string& full) const { return ConsoleTexts::ShortText(full); }

std::string IntegrationTestEntry::ShortOf(const std::string& full) const { return ConsoleTexts::FirstLine(full); }

namespace ConsoleRows {
namespace {

// The row's frame: a clickable background with a text on it.
template <class Row>
Row* MakeRow(engine::Transform* parent, const std::string& text, engine::Color color, float rightMargin) {
  engine::Image* background = W::Panel(parent, "Row", W::RowOf(40), W::kRow);
  auto* click = background->gameObject()->AddComponent<engine::Button>();
  engine::Text* label = W::Label(&background->transform(), "Text", {{0, 0}, {1, 1}, {10, 0}, {-rightMargin, 0}}, text);
  label->color = color;
  auto* row = background->gameObject()->AddComponent<Row>();
  row->button = click;
  row->text = label;
  row->rt = background->GetComponent<engine::RectTransform>();
  return row;
}

}  // namespace

// With a copy button the text ends 100 units from the right edge and the button covers the strip
// from 92 to 6, leaving a gap of 8.
LogEntry* MakeLogRow(engine::Transform* parent, const std::string& text, engine::Color color, bool copyButton) {
  LogEntry* row = MakeRow<LogEntry>(parent, text, color, copyButton ? 100 : 10);
  if (copyButton) {
    engine::Button* copy =
        W::MakeButton(&row->transform(), "Copy", {{1, 0.5f}, {1, 0.5f}, {-92, -16}, {-6, 16}}, "Copy");
    row->copy_button_text = W::ButtonLabel(*copy);
    engine::Ref<LogEntry> self = row;
    copy->onClick.AddListener([self] {
      if (self) self->CopyToClipboard();
    });
  }
  return row;
}

IntegrationTestEntry* MakeTestRow(engine::Transform* parent, const std::string& text) {
  return MakeRow<IntegrationTestEntry>(parent, text, W::kWhite, 10);
}

// The limit is 40 units as a fraction of the content's height, with position 0 as the bottom: for
// 400 units it is 0.1. Missing or empty content counts as near the bottom.
bool IsNearBottom(const engine::ScrollRect& scroll) {
  const float height = scroll.content ? scroll.content->rect().height : 0;
  return height <= 0 || scroll.verticalNormalizedPosition() <= 40 / height;
}

// The layout is brought up to date first, as position 0 would otherwise be applied to the height
// from before the latest rows.
void ScrollToBottom(engine::ScrollRect& scroll) {
  engine::Canvas::ForceUpdateCanvases();
  scroll.SetVerticalNormalizedPosition(0);
}

}  // namespace ConsoleRows

}  // namespace Plumkin
