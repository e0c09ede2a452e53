/*
 * Drives text fields through fed pointer, text and key input, and checks focus, editing, the shown
 * text and the end of editing. A click gives a field the focus, typed text then goes to it, and
 * Return or a press elsewhere ends the edit, which the fixture records in a list shared by its
 * fields.
 */
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

class InputFieldTest : public test::UiTest {
 protected:
  InputFieldTest() {
    canvas = MakeCanvas("canvas");
    field = MakeField("field", {0, 0});
  }
  InputField* MakeField(const std::string& name, Vec2 at) {
    RectTransform* rt = Box(name, canvas, at, {300, 40});
    ImageOn(rt, "ui/field");
    auto* f = rt->gameObject()->AddComponent<InputField>();
    f->textComponent = Box("text", rt, {0, 0}, {280, 30})->gameObject()->AddComponent<Text>();
    auto* hint = Box("hint", rt, {0, 0}, {280, 30})->gameObject()->AddComponent<Text>();
    hint->text = "type a command";
    f->placeholder = hint;
    // The name is captured by copy because the parameter is only a reference, while the listener
    // runs long after this call.
    f->onEndEdit.AddListener([this, name](const std::string& text) { ended.push_back(name + ": " + text); });
    return f;
  }
  void Type(const std::string& text) {
    Input::FeedText(text);
    Frame();
  }
  // Press and release get a frame each, so a later call with the same key is a new press.
  void Key(KeyCode key) {
    Input::FeedKey(key, true);
    Frame();
    Input::FeedKey(key, false);
    Frame();
  }

  Canvas* canvas = nullptr;
  InputField* field = nullptr;
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, AClickFocusesItAndTypingEditsItUntilReturn) {
  Type("ignored");
  EXPECT_EQ(field->text(), "");
  Click({640, 360});
  ASSERT_TRUE(field->isFocused());
  Type("hélp");
  // Takes the "p" off again and leaves "hél", with the two-byte "é" whole; "p me" then completes
  // the text.
  Key(KeyCode::Backspace);
  Type("p me");
  EXPECT_EQ(field->text(), "hélp me");
  // The shown text carries a caret at its end while the field has the focus; the field's own text
  // does not.
  EXPECT_EQ(field->textComponent->text, "hélp me|");
  EXPECT_FALSE(field->placeholder->gameObject()->activeSelf());
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"field: hélp me"}));
  EXPECT_EQ(field->textComponent->text, "hélp me");

  field->SetText("");
  EXPECT_TRUE(field->placeholder->gameObject()->activeSelf());
}

TEST_F(InputFieldTest, PressingElsewhereOrOnAnotherFieldEndsTheEditing) {
  // 100 units up puts this field's centre at y 260 on the screen, spanning 240 to 280, clear of
  // the first one at 340 to 380.
  InputField* other = MakeField("other", {0, 100});
  Click({640, 360});
  Type("a");
  Click({640, 260});  // on the other field
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(other->isFocused());
  Type("b");
  Click({100, 100});  // on nothing
  EXPECT_FALSE(other->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"field: a", "other: b"}));
}

TEST_F(InputFieldTest, TheCharacterLimitAndInteractableFlagHold) {
  field->characterLimit = 3;
  Click({640, 360});
  // Six characters arrive in one go and the first three are kept, so the limit cuts the input
  // instead of refusing it whole.
  Type("abcdef");
  EXPECT_EQ(field->text(), "abc");
  Key(KeyCode::Return);
  field->interactable = false;
  Click({640, 360});
  EXPECT_FALSE(field->isFocused());
}

}  // namespace
}  // namespace engine
