/*
 * Repeats finger gestures as tutorial help. The controller keeps one routine in helperTask that
 * waits, asks a finger to perform and waits again; starting a new cycle stops the previous one
 * first. A finger places its objects in the scene and plays tween entry 0, as a drag or as a tap.
 * A missing finger is skipped while the cycle keeps running.
 */
#include "game/flow/tutorial_controller.h"

#include "engine/core/game_object.h"
#include "engine/render/animator.h"
#include "game/presentation/tween_animator.h"
#include "game/world/station.h"

namespace game {

void HelperFinger::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, finger);
  RB_FIELD(v, lastStepIndex);
  RB_FIELD(v, timesShown);
}

void HelperFinger::PlaceAt(engine::GameObject* object, engine::Vec2 at) {
  if (object) object->transform().SetPosition({at.x, at.y, 0});
}

void HelperFinger::Perform(engine::Vec2 startPos, engine::Vec2 endPos) {
  // This object goes first: were the hand its child, moving the parent later would carry the hand
  // away from startPos.
  PlaceAt(gameObject(), endPos);
  if (!finger) return;
  PlaceAt(finger->gameObject(), startPos);
  // A drag that ends with a complete event goes back to rest there, so the hand does not sit on
  // the target until the next gesture (where it reads as "tap here").
  if (finger->customCompleteEvents.empty()) finger->customCompleteEvents.resize(1);
  // Slot 0 is overwritten on each gesture, so callbacks do not pile up. The rest index is copied
  // now, so a later change to lastStepIndex counts from the next Perform.
  finger->customCompleteEvents[0] = [animator = finger.get(), rest = lastStepIndex] { animator->PerformTween(rest); };
  finger->PerformTween(0);
}

void HelperFinger::StopPerformance() {
  if (!finger) return;
  finger->CancelTween();
  finger->PerformTween(lastStepIndex);
}

void HelperFingerClick::Perform(engine::Vec2 startPos, engine::Vec2) {
  PlaceAt(gameObject(), startPos);
  if (finger) finger->PerformTween(0);
}

void TutorialController::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, nextStep);
  RB_FIELD(v, stations);
  RB_FIELD(v, stationsBaseAnimators);
  RB_FIELD(v, workerTexts);
  RB_FIELD(v, tutorialTexts);
  RB_FIELD(v, objectiveTexts);
  RB_FIELD(v, mainObjectiveCheckMarks);
  RB_FIELD(v, helperFingers);
}

HelperFinger* TutorialController::Finger(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= helperFingers.size()) return nullptr;
  return helperFingers[static_cast<std::size_t>(index)].get();
}

void TutorialController::StartNewCheckForHelp(int index, engine::Vec2 startPos, engine::Vec2 endPos, float waitTime,
                                              float startingWaitTime) {
  helperTask.Stop();
  helperTask = StartRoutine(CheckForHelp(index, startPos, endPos, waitTime, startingWaitTime));
}

void TutorialController::StopCurrentCheckForHelp(int index) {
  helperTask.Stop();
  // The task stops whatever the index, but only the finger given here goes back to rest, so pass
  // the one in use.
  if (HelperFinger* finger = Finger(index)) finger->StopPerformance();
}

engine::Routine TutorialController::CheckForHelp(int index, engine::Vec2 startPos, engine::Vec2 endPos, float waitTime,
                                                 float startingWaitTime) {
  // With startingWaitTime 2 and waitTime 5, the gestures come at about 2, 9 and 16 seconds.
  for (;;) {
    co_await engine::WaitRealtime(startingWaitTime);
    if (HelperFinger* finger = Finger(index)) {
      finger->Perform(startPos, endPos);
      ++finger->timesShown;
    }
    co_await engine::WaitRealtime(waitTime);
  }
}

void TutorialController::ReplaceStation(Station* replaced, Station* replacement) {
  for (auto& station : stations)
    if (station == replaced) station = replacement;
}

}  // namespace game
