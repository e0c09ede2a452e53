#include "game/flow/game_objective.h"

#include "engine/core/game_object.h"
#include "game/presentation/tween_animator.h"
#include "game/projects/track_controller.h"
#include "game/world/station.h"

namespace game {

void GameObjective::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, station0);
  RB_FIELD(v, station1);
  RB_FIELD(v, objective);
  RB_FIELD(v, objectiveTable);
  RB_FIELD(v, objectiveTableOpen);
}

void GameObjective::CheckIfRouteObjectiveCompleted() {
  if (!station0 || !station1) return;
  auto* tracks = TrackController::instance();
  if (!tracks) return;
  if (!tracks->GetShortestRouteBetweenStations(station0.get(), station1.get(), true, false).empty())
    StartRoutine(DisplayWonCanvas());
}

engine::Routine GameObjective::DisplayWonCanvas() { return DisplayWonCanvasTask(this); }

engine::Routine GameObjective::DisplayWonCanvasTask(engine::Ref<GameObjective> self) {
  if (self && self->objective) self->objective->PerformTween(0);
  co_await engine::WaitSeconds(kWonDelaySeconds);
  // The finish screen (its stars, saving and rewards) takes over from here once the level has one.
}

}  // namespace game
