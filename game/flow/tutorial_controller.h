#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/mono_singleton.h"
#include "game/core/resource_types.h"

namespace engine {
class Animator;
}

namespace game {

class Station;
class TweenAnimator;

// A help finger: shows a drag from a start point to its own object's position.
class HelperFinger : public engine::Component {
  RB_COMPONENT(HelperFinger)

 public:
  engine::Ref<TweenAnimator> finger;  // entry 0 plays the gesture
  std::int32_t lastStepIndex = 0;     // the entry that returns the finger to its hidden rest

  // run-time:
  std::int32_t timesShown = 0;  // gestures the help cycles have shown, so a run can tell help repeated

  void Fields(engine::FieldVisitor& v) override;

  virtual void Perform(engine::Vec2 startPos, engine::Vec2 endPos);
  void StopPerformance();

 protected:
  static void PlaceAt(engine::GameObject* object, engine::Vec2 at);
};

// A help finger that taps at the start point instead of dragging.
class HelperFingerClick : public HelperFinger {
  RB_COMPONENT(HelperFingerClick)

 public:
  void Perform(engine::Vec2 startPos, engine::Vec2 endPos) override;
};

// The level's optional tutorial: the game tells it when something a tutorial waits for happens,
// and it runs one help cycle at a time, repeating a finger gesture until the script stops it.
// Subclasses register as the level's one tutorial controller.
class TutorialController : public MonoSingleton<TutorialController> {
  RB_COMPONENT(TutorialController)

 public:
  bool nextStep = false;  // set when the current step's condition holds
  std::vector<engine::Ref<Station>> stations;
  std::vector<engine::Ref<engine::Animator>> stationsBaseAnimators;  // flag "Pulsate"
  std::vector<engine::Ref<TweenAnimator>> workerTexts;
  std::vector<engine::Ref<TweenAnimator>> tutorialTexts;
  std::vector<engine::Ref<TweenAnimator>> objectiveTexts;
  std::vector<engine::Ref<TweenAnimator>> mainObjectiveCheckMarks;
  std::vector<engine::Ref<HelperFinger>> helperFingers;
  engine::RoutineHandle helperTask;

  void Fields(engine::FieldVisitor& v) override;

  // Hooks; the base ignores them.
  virtual void ProjectFinished() {}
  virtual void ResourceGathered(ResourceTypes /*type*/) {}
  virtual void AddedMoney(int /*amount*/) {}
  virtual void QuestFinished() {}
  virtual void StartedRailroadProject() {}

  // Replaces the running help cycle (the old finger is left where it is).
  virtual void StartNewCheckForHelp(int index, engine::Vec2 startPos, engine::Vec2 endPos, float waitTime,
                                    float startingWaitTime);
  virtual void StopCurrentCheckForHelp(int index);
  // The gesture first after startingWaitTime, then every startingWaitTime + waitTime seconds of
  // real time, so help goes on while the game is paused.
  engine::Routine CheckForHelp(int index, engine::Vec2 startPos, engine::Vec2 endPos, float waitTime,
                               float startingWaitTime);

  // Keeps the script's station list pointing at a station that replaced another.
  void ReplaceStation(Station* replaced, Station* replacement);

 private:
  HelperFinger* Finger(int index) const;
};

}  // namespace game
