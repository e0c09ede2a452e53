/*
 * Widens a line of points into a triangle strip by offsetting each point to both sides of its
 * local direction, and works out how often a texture repeats along it.
 */
#include "game/projects/rail_strip.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace game {

StripMesh CreateStripMesh(std::span<const engine::Vec2> points, bool isClosed, float roadWidth) {
  const std::size_t n = points.size();
  if (n < 2) throw std::invalid_argument("a rail strip needs at least 2 points, not " + std::to_string(n));
  StripMesh mesh;
  mesh.vertices.resize(2 * n);
  mesh.uv.resize(2 * n);
  const int vertexCount = static_cast<int>(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    engine::Vec2 forward;
    // Adding the steps to the next and from the previous point gives an averaged direction at
    // corners. The ends of an open line have just one of the two, while a closed line wraps round.
    if (i < n - 1 || isClosed) forward = forward + (points[(i + 1) % n] - points[i]);
    if (i > 0 || isClosed) forward = forward + (points[i] - points[(i + n - 1) % n]);
    const float length = forward.Length();
    // Coinciding points leave the direction zero, so both vertices fall on the point itself and no
    // division by zero occurs.
    if (length > 0) forward = forward * (1 / length);
    const engine::Vec2 left{-forward.y, forward.x};
    mesh.vertices[2 * i] = points[i] + left * (roadWidth * 0.5f);
    mesh.vertices[2 * i + 1] = points[i] - left * (roadWidth * 0.5f);

    // With 5 points v runs 0, 0.5, 1, 0.5, 0.
    const float v = 1 - std::fabs(2 * static_cast<float>(i) / static_cast<float>(n - 1) - 1);
    mesh.uv[2 * i] = {0, v};
    mesh.uv[2 * i + 1] = {1, v};

    if (i < n - 1 || isClosed) {
      const int k = static_cast<int>(2 * i);
      // The modulo matters only for the closing quad: with 4 points and i = 3, k is 6 and the
      // triangles are 6, 0, 7 and 7, 0, 1.
      mesh.triangles.insert(mesh.triangles.end(), {k, (k + 2) % vertexCount, k + 1});
      mesh.triangles.insert(mesh.triangles.end(), {k + 1, (k + 2) % vertexCount, (k + 3) % vertexCount});
    }
  }
  return mesh;
}

// With tiling 1 and spacing 1, 100 points give 5 repeats.
int RailTextureRepeats(float tiling, std::size_t pointCount, float spacing) {
  return static_cast<int>(std::lround(tiling * static_cast<float>(pointCount) * spacing * 0.05f));
}

}  // namespace game
