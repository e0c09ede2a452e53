/*
 * Advances the day clock each frame and shows it as two rotating arms and a days-left text. Update
 * acts on the step that DayClock returns, and runs only while both gameStarted and timerUsed hold,
 * so a win stops the clock by clearing timerUsed. Completing the side quest is independent of the
 * clock.
 */
#include "game/flow/timer.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/flow/finish_canvas.h"
#include "game/presentation/sounds_controller.h"
#include "game/presentation/tween_animator.h"

namespace game {

void Timer::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, timerUsed);
  RB_FIELD(v, timerUsedFromStart);
  RB_FIELD(v, smallArm);
  RB_FIELD(v, bigArm);
  RB_FIELD(v, dayCounter);
  // The clock's values are visited under flat names, as if they were the timer's own fields.
  v.Field("gameDays", clock.gameDays);
  v.Field("dayLenghInSeconds", clock.dayLength);
  RB_FIELD(v, questAnimators);
  RB_FIELD(v, questCompleted);
  RB_FIELD(v, gameStarted);
  RB_FIELD(v, sideQuestDone);
  v.Field("currentDay", clock.currentDay);
  v.Field("currentDayTime", clock.currentDayTime);
}

void Timer::Start() {
  ShowDaysLeft();
  // Overwrites whatever value gameStarted had before Start.
  gameStarted = timerUsedFromStart;
}

void Timer::Update() {
  if (!gameStarted || !timerUsed) return;
  switch (clock.Advance(engine::Time::deltaTime)) {
    case DayClock::Step::RanOut:
      if (auto* finish = FinishCanvas::instance()) finish->DisplayLost();
      return;
    case DayClock::Step::DayEnded:
      ShowDaysLeft();
      if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot("GT-notification-day-end");
      break;
    case DayClock::Step::None: break;
  }
  SetArms();
}

void Timer::ShowDaysLeft() {
  if (dayCounter) dayCounter->text = std::to_string(clock.DaysLeft());
}

void Timer::SetArms() {
  if (bigArm) bigArm->transform().localEulerAngles = {0, 0, clock.BigArmAngle()};
  if (smallArm) smallArm->transform().localEulerAngles = {0, 0, clock.SmallArmAngle()};
}

void Timer::QuestCompleted() {
  if (!questAnimators.empty()) {
    if (questAnimators.front()) questAnimators.front()->PerformTween(1);
    if (questCompleted) questCompleted->PerformTween(0);
  }
  // Set even when the level has no quest panel to animate.
  sideQuestDone = true;
}

}  // namespace game
