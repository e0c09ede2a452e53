#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/display_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Implemented by interface components whose rectangle catches the pointer.
class RaycastTarget {
 public:
  virtual ~RaycastTarget() = default;
  virtual bool IsRaycastTarget() const = 0;
};

// Where and how an element is drawn this frame.
struct DrawContext {
  Affine2 toScreen;  // from the element's own space
  Rect rect;         // the element's rectangle in its own space
  float alpha = 1;   // of the enclosing canvas groups
};

// Something drawn in an element's rectangle: a picture or a text.
class Graphic : public Component, public RaycastTarget {
 public:
  Color color;
  bool raycastTarget = true;

  void Awake() override;
  bool IsRaycastTarget() const override { return raycastTarget && isActiveAndEnabled(); }
  virtual void AppendCommands(const DrawContext& context, DisplayList& out) const = 0;
};

// A quad covering the rectangle as the context maps it to the screen (centre, size, clockwise turn).
DrawCommand QuadCommand(const DrawContext& context, Rect rect);

}  // namespace engine
