#pragma once

#include <span>
#include <string>

#include "engine/core/math.h"
#include "game/projects/path.h"

namespace app {

// What the editor's pointer can grab on a path, worked out in the path's own space.

// The point of `path` nearest to `at` within `radius`: anchors win over control points, and
// control points count only when they can be moved (shown, and not placed automatically).
// -1 when there is none.
int PickHandle(const game::PathT& path, engine::Vec2 at, float radius, bool controlsShown);

// The segment whose curve passes within `radius` of `at` (the nearest one), or -1.
int PickSegment(const game::PathT& path, engine::Vec2 at, float radius);

// Distance from `at` to a line of points (a track drawn without a path).
float DistanceToLine(std::span<const engine::Vec2> line, engine::Vec2 at);

// A path through a line's points, each an anchor, its control points placed automatically, so a
// straight track stays straight until an anchor moves. Throws std::invalid_argument for fewer
// than two points.
game::PathT PathThrough(std::span<const engine::Vec2> line);

}  // namespace app
