#pragma once

#include <array>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;
class Transform;

// An axis-aligned rectangle: its lower-left corner and size (y up, as interface layouts are).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  Vec2 size() const { return {width, height}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// An affine map of the plane: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Only the linear part: for directions and sizes.
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  // Empty for a map that flattens the plane (a zero scale).
  std::optional<Affine2> Inverse() const;
  // outer after inner.
  friend Affine2 operator*(const Affine2& outer, const Affine2& inner);
  // The map that takes (0,0), (1,0), (0,1) to these points.
  static Affine2 FromPoints(Vec2 origin, Vec2 unitX, Vec2 unitY);
  // A transform's own step: scale, then rotation about z, then its local position.
  static Affine2 Local(const Transform& t);
};

enum class RectAxis { Horizontal, Vertical };

// The rectangle of an interface element, placed inside its parent's rectangle by anchors (shares of
// the parent's size), a pivot (share of its own size) and an offset. Interface units have y up.
// The element's Transform holds the result: its local position is the pivot's place in the
// parent's space, so moving the Transform (a tween, say) moves the anchored position with it.
// The rectangle at the root of a canvas is the canvas's own.
class RectTransform : public Component {
  RB_COMPONENT(RectTransform)

 public:
  void Fields(FieldVisitor& v) override;
  void Awake() override;

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  // Corners relative to the matching anchors: lower-left and upper-right.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // The rectangle in the element's own space (the pivot at the origin).
  Rect rect() const;
  RectTransform* parentRect() const;
  // The canvas the element belongs to: the outermost one above it (or itself).
  Canvas* rootCanvas() const;

  // From the element's own space to screen pixels; empty when not under a canvas that is shown
  // (a world-space canvas needs the main camera).
  std::optional<Affine2> LocalToScreen() const;
  std::optional<Vec2> ScreenToLocalPoint(Vec2 screenPoint) const;
  bool ContainsScreenPoint(Vec2 screenPoint) const;
  // Lower-left, upper-left, upper-right, lower-right in screen pixels; empty as LocalToScreen.
  std::optional<std::array<Vec2, 4>> GetScreenCorners() const;

  // Writes the local position from the anchors; takes in first any move made to the Transform
  // since the last write. Setters call it; the interface pass calls it every frame.
  void Apply();
  // Apply and rect() for a pass that walks from the root down and already knows the rectangle
  // of this element's parent (null when it has none): no walk up the tree.
  Rect ApplyWithin(const Rect* parent);
  // rect() for a walk that knows the parent's rectangle (null when the parent has none).
  Rect RectWithin(const Rect* parent) const;

  // Everything of the element's own that placing it reads, for telling whether a layout pass
  // would change anything.
  template <class Sink>
  void ReadInputs(Sink& sink) const {
    for (Vec2 v : {anchorMin_, anchorMax_, anchoredPosition_, sizeDelta_, pivot_}) sink(v.x), sink(v.y);
    sink(written_.has_value());
    if (written_) sink(written_->x), sink(written_->y);
  }

 private:
  Rect RectFor(Vec2 parentSize, const Canvas* overlay) const;
  Vec2 parentSize() const;
  Vec2 parentMin() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
  Vec2 pivot_{0.5f, 0.5f};
  std::optional<Vec2> written_;  // the local position Apply wrote last
};

// From `from`'s own space into `ancestor`'s; empty unless `ancestor` is `from` or above it.
std::optional<Affine2> RelativeMap(const Transform& from, const Transform& ancestor);

// The element's RectTransform, added when the object has none.
RectTransform& RequireRectTransform(Component& c);

}  // namespace engine
