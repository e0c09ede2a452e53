#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void Button::Fields(FieldVisitor& v) { v.Field("interactable", interactable); }

void Button::Awake() { RequireRectTransform(*this); }

bool Button::IsInteractable() const { return interactable && GroupStateOf(*gameObject()).interactable; }

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
