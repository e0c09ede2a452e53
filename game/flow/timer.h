#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/flow/day_clock.h"
#include "game/world/mono_singleton.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class TweenAnimator;

// The level's day clock (when timerUsedFromStart is set); it also carries the level's one side
// quest. When the last day runs out the level is lost.
class Timer : public MonoSingleton<Timer> {
  RB_COMPONENT(Timer)

 public:
  bool timerUsed = true;  // the clock may run; cleared once the level is won
  bool timerUsedFromStart = false;
  engine::Ref<engine::GameObject> smallArm;
  engine::Ref<engine::GameObject> bigArm;
  engine::Ref<engine::Text> dayCounter;  // days left
  std::vector<engine::Ref<TweenAnimator>> questAnimators;  // the side-quest panel
  engine::Ref<TweenAnimator> questCompleted;
  bool gameStarted = false;  // the clock is running
  bool sideQuestDone = false;  // paid out; at most one quest pays per level
  DayClock clock;              // gameDays, dayLenghInSeconds, currentDay, currentDayTime

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  void QuestCompleted();

 private:
  void ShowDaysLeft();
  void SetArms();
};

}  // namespace game
