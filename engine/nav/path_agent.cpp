/*
 * Each Update moves the object one step towards the stored destination, then tests for arrival
 * from the new position. SetDestination rearms the report, and Teleport leaves it alone, so a jump
 * can cause or miss an arrival.
 */
#include "engine/nav/path_agent.h"

#include <algorithm>
#include <limits>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

void PathAgent::Fields(FieldVisitor& v) {
  RB_FIELD(v, maxSpeed);
  RB_FIELD(v, endReachedDistance);
  RB_FIELD(v, isStopped);
}

void PathAgent::SetDestination(Vec3 destination) {
  destination_ = destination;
  hasDestination_ = true;
  arrivalReported_ = false;
}

float PathAgent::remainingDistance() const {
  if (!hasDestination_ || !gameObject()) return std::numeric_limits<float>::infinity();
  return Vec3::Distance(transform().position(), destination_);
}

bool PathAgent::reachedEndOfPath() const { return hasDestination_ && remainingDistance() <= endReachedDistance; }

void PathAgent::Teleport(Vec3 position) {
  if (gameObject()) transform().SetPosition(position);
}

void PathAgent::Update() {
  if (!hasDestination_ || isStopped) return;
  Transform& t = transform();
  const Vec3 here = t.position();
  // A negative maxSpeed counts as zero. At speed 1 and a 0.02 s frame the step is at most 0.02
  // units.
  if (here != destination_)
    t.SetPosition(Vec3::MoveTowards(here, destination_, std::max(0.f, maxSpeed) * Time::deltaTime));
  if (!arrivalReported_ && reachedEndOfPath()) {
    // Set before the call, because a handler may call SetDestination, whose cleared flag must
    // survive.
    arrivalReported_ = true;
    OnTargetReached();
  }
}

void PathAgent::OnTargetReached() {
  if (onTargetReached) onTargetReached();
}

void RegisterNavComponents() { ComponentRegistry::Register<PathAgent>(); }

}  // namespace engine
