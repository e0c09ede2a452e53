/*
 * Reads the markers below its object as a course and, on request, measures it or writes it into a
 * track. Both jobs collect the markers afresh, so they use the positions of that frame.
 */
#include "game/projects/track_step_calculator.h"

#include "engine/core/game_object.h"
#include "game/projects/track.h"
#include "game/projects/track_steps.h"

namespace game {

namespace {

// A marker comes before its own children: with A holding A1, followed by B, the order is A, A1, B.
void CollectMarkers(const engine::Transform& parent, std::vector<engine::Vec2>& into) {
  for (const engine::GameObject* child : parent.children()) {
    const engine::Vec3 at = child->transform().position();
    into.push_back({at.x, at.y});
    CollectMarkers(child->transform(), into);
  }
}

}  // namespace

void TrackStepCalculator::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, assignSteps);
  RB_FIELD(v, assignTo);
  RB_FIELD(v, calculateDistance);
  RB_FIELD(v, distance);
}

std::vector<engine::Vec2> TrackStepCalculator::MarkerPositions() const {
  std::vector<engine::Vec2> markers;
  CollectMarkers(transform(), markers);
  return markers;
}

void TrackStepCalculator::Update() {
  if (calculateDistance) {
    calculateDistance = false;
    distance = TrackStepsLength(MarkerPositions());
  }
  // The flags are independent, so both jobs can run in one frame.
  if (assignSteps) {
    assignSteps = false;
    if (assignTo) assignTo->trackSteps = MarkerPositions();
  }
}

}  // namespace game
