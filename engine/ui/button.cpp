#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void Button::Fields(FieldVisitor& v) {
  RB_FIELD(v, interactable);
  RB_FIELD(v, onClickMessages);
}

void Button::Awake() { RequireRectTransform(*this); }

bool Button::IsInteractable() const { return interactable && GroupStateOf(*gameObject()).interactable; }

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Invoke();
  SendMessages(onClickMessages);
}

void SendMessages(const std::vector<ButtonMessage>& messages) {
  // A copy: a handler may change the list it was sent from.
  const std::vector<ButtonMessage> sending = messages;
  for (const ButtonMessage& message : sending) {
    GameObject* target = message.target.get();
    if (!target) continue;
    // A copy: a handler may add components to its object.
    std::vector<Component*> receivers;
    for (auto& c : target->components()) receivers.push_back(c.get());
    for (Component* c : receivers) c->OnMessage(message.method, message.argument);
  }
}

}  // namespace engine
