#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A one-line text entry. A click focuses it (one field at a time); while focused, typed
// characters are appended, Backspace removes the last one, and Return or a press elsewhere ends
// the editing, which fires onEndEdit with the text.
class InputField : public Component, public RaycastTarget {
  RB_COMPONENT(InputField)

 public:
  Ref<Text> textComponent;          // shows the text (with a caret while focused)
  Ref<Graphic> placeholder;         // shown while the text is empty
  std::int32_t characterLimit = 0;  // 0: none
  bool interactable = true;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();

  bool IsRaycastTarget() const override { return isActiveAndEnabled(); }
  bool HandlesPointer() const override { return true; }
  void OnPointerClick(const PointerEventData& data) override;

 private:
  void ApplyTyping();
  void Show();

  std::string text_;
};

}  // namespace engine
