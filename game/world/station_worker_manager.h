#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class Station;
class Worker;

// A station's assigned workers (in order of arrival) and the places where they stand.
class StationWorkerManager : public engine::Component {
  RB_COMPONENT(StationWorkerManager)

 public:
  std::vector<engine::Vec2> workingPositions;  // offsets from this component's position
  // Entry n: hold time before the (n+1)-th pick of one drag; the length caps the picks.
  std::vector<float> timeToWorkerPickUp;
  std::int32_t startingWorkers = 0;

  // run-time:
  std::vector<engine::Ref<Worker>> assignedWorkers;
  engine::Ref<Station> myStation;
  std::int32_t lastUsedPos = 0;

  void Fields(engine::FieldVisitor& v) override;
  // Spawns the starting workers through the worker manager.
  void Start() override;

  void AddWorker(Worker* worker);
  // Removes the first occurrence; a worker not in the list changes nothing.
  void RemoveWorker(Worker* worker);
  // The next position after the one handed out last, wrapping; needs at least one position.
  engine::Vec2 GetWorkingPosition();
  void EnableWorkerSelection(bool enable);
  std::size_t AssignedCount() const { return assignedWorkers.size(); }
};

}  // namespace game
