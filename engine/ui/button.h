#pragma once

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine {

// Calls its onClick listeners when clicked (pressed and released over it) while interactable.
class Button : public Component, public RaycastTarget {
  RB_COMPONENT(Button)

 public:
  bool interactable = true;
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
