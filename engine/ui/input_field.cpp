/*
 * Keeps at most one field focused through a single shared reference, and feeds that field the
 * frame's typed characters from Update. Edits pass through SetText, so listeners hear of real
 * changes, and Show redraws the text, caret and placeholder after each change of text or focus.
 */
#include "engine/ui/input_field.h"

#include "engine/core/game_object.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"

namespace engine {
namespace {

Ref<InputField>& Focused() {
  static Ref<InputField> focused;
  return focused;
}

std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
  // characters.
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

void PopCodePoint(std::string& s) {
  while (!s.empty()) {
    const auto ch = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((ch & 0xC0) != 0x80) return;
  }
}

}  // namespace

void InputField::Fields(FieldVisitor& v) {
  RB_FIELD(v, textComponent);
  RB_FIELD(v, placeholder);
  v.Field("text", text_);
  RB_FIELD(v, characterLimit);
  RB_FIELD(v, interactable);
}

void InputField::Awake() {
  RequireRectTransform(*this);
  Show();
}

bool InputField::isFocused() const { return Focused().get() == this; }

void InputField::SetText(std::string text) {
  // ApplyTyping calls this every focused frame; without the check, idle frames would fire
  // onValueChanged.
  if (text == text_) return;
  SetTextWithoutNotify(std::move(text));
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = std::move(text);
  Show();
}

void InputField::ActivateInputField() {
  if (isFocused() || !interactable || !GroupStateOf(*gameObject()).interactable) return;
  // The other field's onEndEdit runs before this one takes the focus.
  if (InputField* other = Focused().get()) other->DeactivateInputField();
  Focused() = Ref<InputField>(this);
  Show();
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  // Focus is cleared first, so Show drops the caret and a listener may focus a field again.
  Focused().reset();
  Show();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

// Hidden or torn down: the focus goes, quietly, since listeners may be going away too.
void InputField::OnDisable() {
  if (!isFocused()) return;
  Focused().reset();
  Show();
}

void InputField::Update() {
  if (!isFocused()) return;
  if (Input::GetMouseButtonDown(0) && EventSystem::current().pressed() != gameObject()) {
    DeactivateInputField();
    return;
  }
  ApplyTyping();
}

void InputField::ApplyTyping() {
  std::string edited = text_;
  for (char ch : Input::inputString()) {
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) continue;  // control characters come as keys
    const bool continuation = (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
    // The limit counts characters, not bytes, and is tested only at a character's first byte, so
    // an accepted one is never cut. Stopping here also drops the refused character's remaining
    // bytes.
    if (!continuation && characterLimit > 0 && CodePoints(edited) >= static_cast<std::size_t>(characterLimit)) break;
    edited += ch;
  }
  if (Input::GetKeyDown(KeyCode::Backspace)) PopCodePoint(edited);
  SetText(std::move(edited));
  // Return comes last, so onEndEdit carries this frame's typing. If a listener has already ended
  // the editing, the call does nothing.
  if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::Show() {
  if (Text* shown = textComponent.get()) shown->text = isFocused() ? text_ + "|" : text_;
  if (Graphic* hint = placeholder.get()) {
    GameObject* o = hint->gameObject();
    // A placeholder on the field's own object is left alone, as hiding it would deactivate the
    // field.
    if (o != gameObject() && o->activeSelf() != text_.empty()) o->SetActive(text_.empty());
  }
}

}  // namespace engine
