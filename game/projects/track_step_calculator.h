#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class Track;

// An authoring aid: the child markers under its object, in hierarchy order, are the way points
// of a track. Setting a flag runs its job once on the next frame and clears the flag.
class TrackStepCalculator : public engine::Component {
  RB_COMPONENT(TrackStepCalculator)

 public:
  bool assignSteps = false;
  engine::Ref<Track> assignTo;
  bool calculateDistance = false;
  float distance = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;

  // The 2D positions of every marker below this object, depth first; the object itself excluded.
  std::vector<engine::Vec2> MarkerPositions() const;
};

}  // namespace game
