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

SpriteRenderer::Placement SpriteRenderer::PlaceOn(const RenderContext& context) const {
  const WorldPose& pose = context.pose;
  const float ppu = context.projection.pixelsPerUnit;
  return {context.projection.WorldToScreen(pose.position), size.x * ppu * std::fabs(pose.scale.x),
          size.y * ppu * std::fabs(pose.scale.y)};
}

bool SpriteRenderer::Visible(const RenderContext& context, const Placement& p) {
  return context.Visible({p.centre.x, p.centre.y}, 0.5f * std::sqrt(p.width * p.width + p.height * p.height));
}

bool SpriteRenderer::Shows(const RenderContext& context) const {
  return !sprite.empty() && Visible(context, PlaceOn(context));
}

void SpriteRenderer::Draw(const RenderContext& context, DrawCommandSink& sink) const {
  if (sprite.empty()) return;
  const WorldPose& pose = context.pose;
  const Placement placed = PlaceOn(context);
  if (!Visible(context, placed)) return;
  const Vec3 centre = placed.centre;
  const float w = placed.width, h = placed.height;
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
