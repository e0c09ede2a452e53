#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/core/mono_singleton.h"

namespace game {

class TweenAnimator;

// The level's day clock; it also carries the level's one side quest.
class Timer : public MonoSingleton<Timer> {
  RB_COMPONENT(Timer)

 public:
  std::vector<engine::Ref<TweenAnimator>> questAnimators;  // the side-quest panel
  engine::Ref<TweenAnimator> questCompleted;
  bool sideQuestDone = false;  // paid out; at most one quest pays per level

  void Fields(engine::FieldVisitor& v) override;

  void QuestCompleted();
};

}  // namespace game
