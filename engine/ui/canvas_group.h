#pragma once

#include "engine/core/component.h"

namespace engine {

class GameObject;

// Fades and locks a whole branch of the interface: alpha multiplies the colours of everything
// below (groups nest by multiplying), interactable false disables its buttons and fields, and
// blocksRaycasts false lets the pointer pass through to whatever lies beneath.
class CanvasGroup : public Component {
  RB_COMPONENT(CanvasGroup)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  void Fields(FieldVisitor& v) override;
};

// The combined effect of the enabled groups on an object and its ancestors.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // This state with the groups on one more object below it applied.
  GroupState Under(const GameObject& object) const;
  // This state with one group applied (whether or not it is enabled).
  GroupState With(const CanvasGroup& group) const;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine
