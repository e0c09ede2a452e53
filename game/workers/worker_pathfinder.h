#pragma once

#include "engine/nav/path_agent.h"
#include "engine/core/object.h"

namespace game {

class Worker;

// The path agent of a worker: it tells its worker when a walk has ended at its destination.
class WorkerPathfinder : public engine::PathAgent {
  RB_COMPONENT(WorkerPathfinder)

 public:
  // run-time:
  engine::Ref<Worker> worker;  // set by the worker at its set-up

  // Arrival closer than this to the destination counts as the end of the walk.
  static constexpr float kArrivalDistance = 1.f;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnTargetReached() override;
};

}  // namespace game
