#pragma once

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/display_list.h"

namespace app {

SDL_Color ToSdlColor(engine::Color color);

// A quad's own frame in output pixels: origin at its centre, axes turned clockwise (on a y-down
// screen) by its rotation.
class QuadFrame {
 public:
  QuadFrame(engine::Vec2 center, float rotationDegrees);
  engine::Vec2 ToOutput(engine::Vec2 local) const;
  // Turned by an odd number of quarter turns, so its axes lie along the other screen axes.
  bool QuarterTurned() const { return std::fabs(cos_) < 1e-4f; }

 private:
  engine::Vec2 center_;
  float cos_, sin_;
};

// Triangles for SDL_RenderGeometry.
struct Mesh {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;

  void Clear();
  bool Empty() const { return indices.empty(); }
  int Add(engine::Vec2 position, SDL_Color color, engine::Vec2 uv = {});
  void Triangle(int a, int b, int c);
};

// The part of a unit quad (u right, v down) that an image fill shows, as a fan around its first
// point; empty when nothing shows.
std::vector<engine::Vec2> FillShape(engine::DrawCommand::Fill fill, float amount);

// A rectangle in a QuadFrame: top-left corner and size.
struct LocalRect {
  float x = 0, y = 0, w = 0, h = 0;
  static LocalRect Centered(float w, float h) { return {-w / 2, -h / 2, w, h}; }
};

// Adds `shape` (from FillShape) stretched over the rectangle; each vertex's texture coordinate is
// its point in the unit quad.
void AddQuadShape(Mesh& mesh, const QuadFrame& frame, LocalRect rect, const std::vector<engine::Vec2>& shape,
                  SDL_Color color);

// A thick line through points with round joins; `closed` also joins the last point to the first.
void AddPolyline(Mesh& mesh, const std::vector<engine::Vec2>& points, float thickness, SDL_Color color,
                 bool closed = false);

}  // namespace app
