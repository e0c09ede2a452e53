#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/core/mono_singleton.h"
#include "game/flow/day_clock.h"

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
  bool gameStarted = false;                                // the clock is running
  DayClock clock;              // gameDays, dayLenghInSeconds, currentDay, currentDayTime

  // run-time:
  engine::Ref<TweenAnimator> questCompleted;
  bool sideQuestDone = false;  // paid out; at most one quest pays per level

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  void QuestCompleted();

 private:
  void ShowDaysLeft();
  void SetArms();
};

}  // namespace game
