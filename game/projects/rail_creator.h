#pragma once

#include "engine/core/component.h"
#include "game/projects/rail_strip.h"

namespace game {

// Builds the rail strip of its object's path (a sibling PathCreator) into the sibling
// MeshRenderer, when the object is created and whenever UpdateRoad is called.
class RailCreator : public engine::Component {
  RB_COMPONENT(RailCreator)

 public:
  float spacing = 1;    // between samples along the path
  float roadWidth = 1;  // across the strip
  float tiling = 1;     // texture repeats factor

  // run-time:
  StripMesh strip;
  int textureRepeats = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;

  // False, with the reason logged and the mesh left as it was, when there is no path or mesh
  // renderer beside it or the path cannot be sampled.
  bool UpdateRoad();
};

}  // namespace game
