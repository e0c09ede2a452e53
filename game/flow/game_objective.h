#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/mono_singleton.h"

namespace game {

class Station;
class TweenAnimator;

// The level's objective: in route levels its two stations must be joined by finished rail; every
// objective ends in its won display.
class GameObjective : public MonoSingleton<GameObjective> {
  RB_COMPONENT(GameObjective)

 public:
  engine::Ref<Station> station0;
  engine::Ref<Station> station1;
  engine::Ref<TweenAnimator> objective;       // the completion animation
  engine::Ref<TweenAnimator> objectiveTable;  // the objective panel
  bool objectiveTableOpen = false;

  static constexpr double kWonDelaySeconds = 3;

  void Fields(engine::FieldVisitor& v) override;

  void CheckIfRouteObjectiveCompleted();
  // Owned by whoever starts it.
  engine::Routine DisplayWonCanvas();

 private:
  // Holds a reference, not `this`, so that a destroyed objective ends the task quietly.
  static engine::Routine DisplayWonCanvasTask(engine::Ref<GameObjective> self);
};

}  // namespace game
