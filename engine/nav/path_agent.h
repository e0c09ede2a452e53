#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Moves its object in a straight line to a destination at up to maxSpeed units per second of
// game time, stopping exactly on the destination, and reports arrival once per SetDestination
// when it first comes within endReachedDistance (it walks on to the exact point afterwards).
// While isStopped it neither moves nor reports.
class PathAgent : public Component {
  RB_COMPONENT(PathAgent)

 public:
  float maxSpeed = 1;
  float endReachedDistance = 0.2f;
  bool isStopped = false;
  // Called by the default OnTargetReached.
  std::function<void()> onTargetReached;

  void Fields(FieldVisitor& v) override;

  void SetDestination(Vec3 destination);
  Vec3 destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  // Distance left to the destination; infinite while there is none.
  float remainingDistance() const;
  // Within endReachedDistance of the destination. The path is the straight line, so its end
  // and the destination are the same point.
  bool reachedEndOfPath() const;
  bool reachedDestination() const { return reachedEndOfPath(); }
  // Moves the object at once; the destination and the arrival already reported stay.
  void Teleport(Vec3 position);

  void Update() override;

 protected:
  // Arrival; subclasses that add to it call the base to keep the callback.
  virtual void OnTargetReached();

 private:
  Vec3 destination_;
  bool hasDestination_ = false;
  bool arrivalReported_ = false;
};

void RegisterNavComponents();

}  // namespace engine
