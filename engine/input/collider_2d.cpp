/*
 * Hit tests boxes and circles by moving the world point into the shape's unrotated frame and
 * comparing it with the scaled extents.
 */
#include "engine/input/collider_2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/input/event_system.h"

namespace engine {

void Collider2D::Awake() {
  // A scene with something to hit needs the event system running.
  EventSystem::current();
}

Vec2 Collider2D::ToShapeFrame(Vec2 worldPoint) const {
  const Transform& t = transform();
  // The offset is scaled and rotated here, but the returned point stays in world units, so callers
  // scale their extents themselves.
  const Vec3 centre = t.TransformPoint({offset.x, offset.y, 0});
  const Vec2 d{worldPoint.x - centre.x, worldPoint.y - centre.y};
  // The negative angle undoes the rotation: at 90 degrees, a point (0, 1) from the centre becomes
  // (1, 0).
  const float r = -t.rotationZ() * std::numbers::pi_v<float> / 180.f;
  const float c = std::cos(r), s = std::sin(r);
  return {d.x * c - d.y * s, d.x * s + d.y * c};
}

void BoxCollider2D::Fields(FieldVisitor& v) {
  RB_FIELD(v, size);
  RB_FIELD(v, offset);
}

bool BoxCollider2D::OverlapPoint(Vec2 worldPoint) const {
  const Vec3 scale = transform().lossyScale();
  const Vec2 p = ToShapeFrame(worldPoint);
  // Absolute values keep mirrored objects hittable: size 2 at scale -3 gives a half width of 3.
  const float halfW = std::abs(size.x * scale.x) / 2, halfH = std::abs(size.y * scale.y) / 2;
  return std::abs(p.x) <= halfW && std::abs(p.y) <= halfH;
}

void CircleCollider2D::Fields(FieldVisitor& v) {
  RB_FIELD(v, radius);
  RB_FIELD(v, offset);
}

bool CircleCollider2D::OverlapPoint(Vec2 worldPoint) const {
  const Vec3 scale = transform().lossyScale();
  const float r = radius * std::max(std::abs(scale.x), std::abs(scale.y));
  return ToShapeFrame(worldPoint).Length() <= r;
}

void RegisterInputComponents() {
  ComponentRegistry::Register<BoxCollider2D>();
  ComponentRegistry::Register<CircleCollider2D>();
}

}  // namespace engine
