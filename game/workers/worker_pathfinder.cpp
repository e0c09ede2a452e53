/*
 * Passes a path agent's arrival on to its worker as FinishedWalking, but only when it ended within
 * kArrivalDistance of the destination.
 */
#include "game/workers/worker_pathfinder.h"

#include "engine/core/game_object.h"
#include "game/workers/worker.h"

namespace game {

void WorkerPathfinder::Fields(engine::FieldVisitor& v) {
  PathAgent::Fields(v);
  RB_FIELD(v, worker);
}

void WorkerPathfinder::OnTargetReached() {
  PathAgent::OnTargetReached();
  if (worker && engine::Vec3::Distance(destination(), transform().position()) < kArrivalDistance)
    worker->FinishedWalking();
}

}  // namespace game
