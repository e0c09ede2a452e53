/*
 * Turns the sibling path into evenly spaced points, builds a strip from them and passes the same
 * points to the sibling renderer. Awake does this once, and later calls to UpdateRoad repeat it
 * with the current field values.
 */
#include "game/projects/rail_creator.h"

#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "game/projects/path_creator.h"

namespace game {

void RailCreator::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, spacing);
  RB_FIELD(v, roadWidth);
  RB_FIELD(v, tiling);
}

void RailCreator::Awake() { UpdateRoad(); }

bool RailCreator::UpdateRoad() {
  const std::string where = "RailCreator on " + gameObject()->name();
  auto* creator = GetComponent<PathCreator>();
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!creator || !renderer) {
    engine::Log::Error(where + " needs a PathCreator and a MeshRenderer on the same object");
    return false;
  }
  const PathT& path = creator->Path();
  // All calls that can reject the path come before the first write to the renderer. When one
  // throws std::invalid_argument, strip, textureRepeats and the renderer's mesh all keep their
  // previous contents.
  try {
    std::vector<engine::Vec2> points = path.CalculateEvenlySpacedPoints(spacing, 1);
    strip = CreateStripMesh(points, path.isClosed, roadWidth);
    // Read the point count here, before the points are moved into the renderer.
    textureRepeats = RailTextureRepeats(tiling, points.size(), spacing);
    // The renderer draws a strip of its width along its line, which is this strip's outline.
    renderer->mesh.points = std::move(points);
    renderer->mesh.width = roadWidth;
    renderer->mesh.closed = path.isClosed;
    return true;
  } catch (const std::invalid_argument& e) {
    engine::Log::Error(where + ": " + e.what() + "; the rails are not rebuilt");
    return false;
  }
}

}  // namespace game
