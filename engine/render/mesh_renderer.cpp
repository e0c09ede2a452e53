/*
 * Turns a mesh's local points into one polyline command, and takes that command back when the
 * strip lies wholly outside the frame.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

namespace engine {

void Mesh::Fields(FieldVisitor& v) {
  RB_FIELD(v, points);
  RB_FIELD(v, width);
  RB_FIELD(v, closed);
}

void MeshRenderer::Fields(FieldVisitor& v) {
  RB_FIELD(v, mesh);
  RB_FIELD(v, materialColor);
  SortingFields(v);
}

void MeshRenderer::Draw(const RenderContext& context, DrawCommandSink& sink) const {
  if (mesh.points.size() < 2) return;
  const float thickness = context.ToPixels(mesh.width);
  Vec2 low{1e30f, 1e30f}, high{-1e30f, -1e30f};
  DrawCommand& c = sink.Add();
  c.kind = DrawCommand::Kind::Polyline;
  c.color = materialColor;
  c.thickness = thickness;
  for (Vec2 local : mesh.points) {
    const Vec2 p = context.ToScreen(local);
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    c.points.push_back(p);
  }
  // Repeating the first point draws the closing segment; the early return guarantees there is one.
  if (mesh.closed) c.points.push_back(c.points.front());
  const Vec2 centre{(low.x + high.x) / 2, (low.y + high.y) / 2};
  // Half the box's diagonal reaches every point: a 30 x 40 pixel box gives 25, plus the thickness
  // for the strip's width.
  if (!context.Visible(centre, Vec2{high.x - low.x, high.y - low.y}.Length() / 2 + thickness)) sink.DropLast();
}

}  // namespace engine
