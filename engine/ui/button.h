#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine {

// A click wired in a scene file: the named message goes to every component of the target.
struct ButtonMessage {
  Ref<GameObject> target;
  std::string method;
  std::string argument;

  void Fields(FieldVisitor& v) {
    RB_FIELD(v, target);
    RB_FIELD(v, method);
    RB_FIELD(v, argument);
  }
};

// Sends each message to every component of its target, in order; empty targets are skipped.
void SendMessages(const std::vector<ButtonMessage>& messages);

// Calls its onClick listeners when clicked (pressed and released over it) while interactable,
// then sends its authored messages.
class Button : public Component, public RaycastTarget {
  RB_COMPONENT(Button)

 public:
  bool interactable = true;
  std::vector<ButtonMessage> onClickMessages;
  UiEvent<> onClick;

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  // Its own flag and every enclosing canvas group.
  bool IsInteractable() const;
  bool IsRaycastTarget() const override { return isActiveAndEnabled(); }
  bool HandlesPointer() const override { return true; }
  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
