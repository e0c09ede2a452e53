#include "engine/render/renderer.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"

namespace engine {

WorldPose WorldPose::Of(const Transform& transform, std::uint64_t pass) {
  const Transform::World world = transform.world(pass);
  return {world.position, world.rotationZ, world.lossyScale};
}

Vec3 WorldPose::Apply(Vec2 local) const {
  const float x = local.x * scale.x, y = local.y * scale.y;
  if (rotation == 0) return {position.x + x, position.y + y, position.z};
  const float r = rotation * std::numbers::pi_v<float> / 180.f;
  const float c = std::cos(r), s = std::sin(r);
  // With rotation 90 and scale 2, local (1, 0) becomes (2, 0) and then lands at (0, 2) from the
  // position.
  return {position.x + x * c - y * s, position.y + x * s + y * c, position.z};
}

DrawCommand& DrawCommandSink::Add() {
  if (used_ == commands_.size()) {
    ++used_;
    // Growing may move the vector's storage, so a reference from an earlier Add must not be used
    // after this.
    return commands_.emplace_back();
  }
  DrawCommand& c = commands_[used_++];
  // The buffers are moved out before the reset, which would otherwise discard their capacity.
  std::string sprite = std::move(c.sprite), text = std::move(c.text);
  std::vector<Vec2> points = std::move(c.points);
  sprite.clear();
  text.clear();
  points.clear();
  c = DrawCommand{};
  c.sprite = std::move(sprite);
  c.text = std::move(text);
  c.points = std::move(points);
  return c;
}

Vec2 RenderContext::ToScreen(Vec2 local) const {
  const Vec3 p = projection.WorldToScreen(pose.Apply(local));
  return {p.x, p.y};
}

float RenderContext::ToPixels(float units) const {
  // Absolute values keep a mirrored axis from cancelling the other: scale (2, -4) averages to 3,
  // not -1.
  return units * projection.pixelsPerUnit * (std::fabs(pose.scale.x) + std::fabs(pose.scale.y)) * 0.5f;
}

bool RenderContext::Visible(Vec2 centre, float radius) const {
  return centre.x + radius >= 0 && centre.y + radius >= 0 && centre.x - radius <= width && centre.y - radius <= height;
}

Renderer::~Renderer() {
  // system_ is null once the renderer has been removed or the RenderSystem was destroyed first.
  if (system_) system_->Remove(*this);
}

void Renderer::OnEnable() {
  RenderSystem::Current().Add(*this);
  RendererEnabled();
}

void Renderer::OnDisable() {
  RendererDisabled();
  if (system_) system_->Remove(*this);
}

void Renderer::SortingFields(FieldVisitor& v) {
  RB_FIELD(v, sortingLayerName);
  RB_FIELD(v, sortingOrder);
}

}  // namespace engine
