#include "game/flow/timer.h"

#include "game/presentation/tween_animator.h"

namespace game {

void Timer::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, questAnimators);
  RB_FIELD(v, questCompleted);
  RB_FIELD(v, sideQuestDone);
}

void Timer::QuestCompleted() {
  if (!questAnimators.empty()) {
    if (questAnimators.front()) questAnimators.front()->PerformTween(1);
    if (questCompleted) questCompleted->PerformTween(0);
  }
  sideQuestDone = true;
}

}  // namespace game
