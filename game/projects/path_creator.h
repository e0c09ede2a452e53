#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/projects/path.h"

namespace game {

// Holds an authored path (in its object's own space) and how an editor shows it.
class PathCreator : public engine::Component {
  RB_COMPONENT(PathCreator)

 public:
  PathT path;
  engine::Color anchorCol{1, 0, 0, 1};
  engine::Color controlCol{1, 1, 1, 1};
  engine::Color segmentCol{0, 1, 0, 1};
  engine::Color selectedSegmentCol{1, 1, 0, 1};
  float anchorDiameter = 0.1f;
  float controlDiameter = 0.075f;
  bool displayControlPoints = true;

  void Fields(engine::FieldVisitor& v) override;

  // A new one-segment path around the object's 2D position.
  void CreatePath();
  // The path as its users should read it: a file written with automatic control points may
  // list any values for them, so they are placed once from the anchors before first use.
  const PathT& Path();

 private:
  bool placed_ = false;
};

}  // namespace game
