#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"

namespace game {

// A textured strip along a line of points: two vertices across each point, u across the strip,
// v from 0 at both ends to 1 in the middle, two triangles between neighbouring points (and
// between the last and the first when closed).
struct StripMesh {
  std::vector<engine::Vec2> vertices;
  std::vector<engine::Vec2> uv;
  std::vector<int> triangles;  // three vertex indices each
};

// Throws std::invalid_argument for fewer than two points: a strip needs a direction.
StripMesh CreateStripMesh(std::span<const engine::Vec2> points, bool isClosed, float roadWidth);

// How many times the rail texture repeats along a strip of `pointCount` points `spacing` apart.
int RailTextureRepeats(float tiling, std::size_t pointCount, float spacing);

}  // namespace game
