/*
 * Folds the canvas groups of an object and its ancestors into one state, so a tree walk can carry
 * it down with Under() while a single query uses GroupStateOf().
 */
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
  for (const auto& c : object.components()) {
    const auto* g = As<CanvasGroup>(c.get());
    if (!g || !g->enabled()) continue;
    s.alpha *= std::clamp(g->alpha, 0.f, 1.f);
    s.interactable = s.interactable && g->interactable;
    s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
  }
  return s;
}

GroupState GroupStateOf(const GameObject& object) {
  const Transform* parent = object.transform().parent();
  // Recursion reaches the topmost ancestor first. Alphas of 0.5 on parent and child give 0.25.
  const GroupState above = parent ? GroupStateOf(*parent->gameObject()) : GroupState{};
  return above.Under(object);
}

}  // namespace engine
