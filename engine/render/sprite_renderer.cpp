#include "engine/render/sprite_renderer.h"

#include <cmath>

namespace engine {

void SpriteRenderer::Fields(FieldVisitor& v) {
  RB_FIELD(v, sprite);
  RB_FIELD(v, color);
  SortingFields(v);
  RB_FIELD(v, flipX);
  RB_FIELD(v, size);
}

void SpriteRenderer::Draw(const RenderContext& context, DrawCommandSink& sink) const {
  if (sprite.empty()) return;
  const WorldPose& pose = context.pose;
  const float ppu = context.projection.pixelsPerUnit;
  const float w = size.x * ppu * std::fabs(pose.scale.x), h = size.y * ppu * std::fabs(pose.scale.y);
  const Vec3 centre = context.projection.WorldToScreen(pose.position);
  if (!context.Visible({centre.x, centre.y}, 0.5f * std::sqrt(w * w + h * h))) return;
  // A negative scale mirrors; a mirror in y is a mirror in x turned half a turn.
  bool flip = flipX != (pose.scale.x < 0);
  float rotation = -pose.rotation;  // world angles turn counter-clockwise, command angles clockwise
  if (pose.scale.y < 0) {
    flip = !flip;
    rotation += 180;
  }
  DrawCommand& c = sink.Add();
  c.kind = DrawCommand::Kind::Sprite;
  c.sprite = sprite;
  c.x = centre.x;
  c.y = centre.y;
  c.w = w;
  c.h = h;
  c.rotation = rotation;
  c.color = color;
  c.flipX = flip;
}

}  // namespace engine
