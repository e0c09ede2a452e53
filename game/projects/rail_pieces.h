#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"

namespace game {

// One sleeper-and-rail picture along a track.
struct RailPiece {
  engine::Vec2 position;
  float angle = 0;  // degrees about z, the direction of the line where the piece lies
};

// Where the pieces of a track lie along its line of points: evenly, about `spacing` apart (the
// gap is stretched a little so that the pieces fill the whole line), each centred in its share,
// so neither end has a piece sticking out past it. Fewer than two points, or a line of no
// length, gives none.
std::vector<RailPiece> LayRailPieces(std::span<const engine::Vec2> points, float spacing);

}  // namespace game
