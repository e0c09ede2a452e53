/*
 * Stores a path with its display settings and hands it to users through Path(). The placed_ flag
 * limits automatic placement there to one time, and CreatePath sets it too, so a new path keeps
 * its default controls.
 */
#include "game/projects/path_creator.h"

#include "engine/core/game_object.h"

namespace game {

void PathCreator::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, path);
  RB_FIELD(v, anchorCol);
  RB_FIELD(v, controlCol);
  RB_FIELD(v, segmentCol);
  RB_FIELD(v, selectedSegmentCol);
  RB_FIELD(v, anchorDiameter);
  RB_FIELD(v, controlDiameter);
  RB_FIELD(v, displayControlPoints);
}

void PathCreator::CreatePath() {
  const engine::Vec3 at = transform().position();
  path = PathT({at.x, at.y});
  placed_ = true;
}

const PathT& PathCreator::Path() {
  if (!placed_ && path.autoSetControlPoints && path.Problem().empty()) path.AutoSetAllControlPoints();
  placed_ = true;
  return path;
}

}  // namespace game
