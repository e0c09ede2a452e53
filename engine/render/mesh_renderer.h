#pragma once

#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

// A strip along a line of points in the object's space, such as a rail track or an aqueduct.
struct Mesh {
  std::vector<Vec2> points;
  float width = 0.5f;   // world units across the strip
  bool closed = false;  // the last point joins the first

  void Fields(FieldVisitor& v);
};

// Draws its mesh in its material colour. Each renderer owns its colour, so tinting one track
// never tints another.
class MeshRenderer : public Renderer {
  RB_COMPONENT(MeshRenderer)

 public:
  Mesh mesh;
  Color materialColor;
  // sortingLayerName and sortingOrder come from Renderer.

  void Fields(FieldVisitor& v) override;
  void Draw(const RenderContext& context, DrawCommandSink& sink) const override;
};

}  // namespace engine
