#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// A 2D shape in world space for pointer hit testing. Shapes follow the object's world position,
// rotation about z and lossy scale; `offset` is in the object's local units.
class Collider2D : public Component {
 public:
  Vec2 offset;

  void Awake() override;
  // Whether the world point (z ignored) lies inside the shape, edges included.
  virtual bool OverlapPoint(Vec2 worldPoint) const = 0;

 protected:
  // The point in the shape's own frame: centred on the offset, unrotated, in world units.
  Vec2 ToShapeFrame(Vec2 worldPoint) const;
};

class BoxCollider2D : public Collider2D {
  RB_COMPONENT(BoxCollider2D)

 public:
  Vec2 size{1, 1};

  void Fields(FieldVisitor& v) override;
  bool OverlapPoint(Vec2 worldPoint) const override;
};

class CircleCollider2D : public Collider2D {
  RB_COMPONENT(CircleCollider2D)

 public:
  float radius = 0.5f;

  void Fields(FieldVisitor& v) override;
  // The radius grows with the larger of the two scale axes.
  bool OverlapPoint(Vec2 worldPoint) const override;
};

// Registers the input library's component types with the component registry.
void RegisterInputComponents();

}  // namespace engine
