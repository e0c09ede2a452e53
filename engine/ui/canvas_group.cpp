#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

void CanvasGroup::Fields(FieldVisitor& v) {
  RB_FIELD(v, alpha);
  RB_FIELD(v, interactable);
  RB_FIELD(v, blocksRaycasts);
}

GroupState GroupState::Under(const GameObject& object) const {
  GroupState s = *this;
  // Walked in place: the interface pass asks this of every element every frame.
  for (const auto& c : object.components())
    if (const auto* g = As<CanvasGroup>(c.get()); g && g->enabled()) s = s.With(*g);
  return s;
}

GroupState GroupState::With(const CanvasGroup& group) const {
  return {alpha * std::clamp(group.alpha, 0.f, 1.f), interactable && group.interactable,
          blocksRaycasts && group.blocksRaycasts};
}

GroupState GroupStateOf(const GameObject& object) {
  const Transform* parent = object.transform().parent();
  // Recursion reaches the topmost ancestor first. Alphas of 0.5 on parent and child give 0.25.
  const GroupState above = parent ? GroupStateOf(*parent->gameObject()) : GroupState{};
  return above.Under(object);
}

}  // namespace engine
