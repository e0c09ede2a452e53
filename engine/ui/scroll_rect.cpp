/*
 * Scrolls a content rectangle under a view rectangle, with the geometry worked out in the view's
 * own space. Dragging, the wheel and setting a normalized position each compute a shift there and
 * hand it to MoveContent, which drops disabled axes and converts the rest for the content's
 * parent. Drag and wheel then call ClampContent, which measures the bounds afresh, so it has to
 * come after the move.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace engine {
namespace {

float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void ScrollRect::Fields(FieldVisitor& v) {
  RB_FIELD(v, content);
  RB_FIELD(v, viewport);
  RB_FIELD(v, horizontal);
  RB_FIELD(v, vertical);
  RB_FIELD(v, scrollSensitivity);
}

// Guarantees the rectangle that view() falls back on when no viewport is set.
void ScrollRect::Awake() { RequireRectTransform(*this); }

RectTransform* ScrollRect::view() const { return viewport ? viewport.get() : GetComponent<RectTransform>(); }

std::optional<ScrollRect::Bounds> ScrollRect::ViewBounds() const {
  const RectTransform* v = view();
  if (!v) return std::nullopt;
  const Rect r = v->rect();
  return Bounds{r.min(), r.max()};
}

std::optional<ScrollRect::Bounds> ScrollRect::ContentBounds() const {
  const RectTransform* v = view();
  if (!v || !content) return std::nullopt;
  const auto map = RelativeMap(content->transform(), v->transform());
  if (!map) return std::nullopt;
  const Rect r = content->rect();
  Bounds b{map->Apply(r.min()), map->Apply(r.min())};
  // Under a rotation any corner can be the extreme one, so all four are folded into an
  // axis-aligned box.
  for (Vec2 corner : {Vec2{r.x, r.y + r.height}, r.max(), Vec2{r.x + r.width, r.y}}) {
    const Vec2 p = map->Apply(corner);
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

void ScrollRect::MoveContent(Vec2 viewDelta) {
  if (!content) return;
  if (!horizontal) viewDelta.x = 0;
  if (!vertical) viewDelta.y = 0;
  if (viewDelta == Vec2{}) return;
  // The anchored position lives in the content's parent space.
  Vec2 delta = viewDelta;
  if (const Transform* parent = content->transform().parent()) {
    const auto map = RelativeMap(*parent, view()->transform());
    const auto inverse = map ? map->Inverse() : std::nullopt;
    // A parent flattened by a zero scale has no inverse; the content then stays where it is.
    if (!inverse) return;
    // A distance must not pick up the translation, so only the linear part applies: under a parent
    // drawn at twice the view's scale, 10 view units become 5.
    delta = inverse->ApplyVector(viewDelta);
  }
  content->SetAnchoredPosition(content->anchoredPosition() + delta);
}

void ScrollRect::ClampContent() {
  const auto viewBounds = ViewBounds();
  const auto contentBounds = ContentBounds();
  if (!viewBounds || !contentBounds) return;
  const Vec2 pivot = content->pivot();
  Vec2 shift;
  for (int axis = 0; axis < 2; ++axis) {
    const float viewMin = Axis(viewBounds->min, axis), viewMax = Axis(viewBounds->max, axis);
    float min = Axis(contentBounds->min, axis), max = Axis(contentBounds->max, axis);
    // A content smaller than the view is treated as view-sized around its pivot.
    const float excess = (viewMax - viewMin) - (max - min);
    // With a view of 0..100, content at 30..70 and a pivot of 1, the excess of 60 all goes below:
    // the range becomes -30..70, and the shift of 30 puts the content at the top, 60..100.
    if (excess > 0) {
      min -= excess * Axis(pivot, axis);
      max += excess * (1 - Axis(pivot, axis));
    }
    // The range now spans at least the view, so a gap can be open at one end only.
    if (min > viewMin)
      Axis(shift, axis) = viewMin - min;
    else if (max < viewMax)
      Axis(shift, axis) = viewMax - max;
  }
  MoveContent(shift);
}

float ScrollRect::NormalizedPosition(int axis) const {
  const auto viewBounds = ViewBounds();
  const auto contentBounds = ContentBounds();
  if (!viewBounds || !contentBounds) return 0;
  const float hidden = (Axis(contentBounds->max, axis) - Axis(contentBounds->min, axis)) -
                       (Axis(viewBounds->max, axis) - Axis(viewBounds->min, axis));
  if (hidden <= 0) return 0;
  // With a view of 0..100 and content at -50..250, 200 units are hidden and 50 of them lie below
  // the view, giving 0.25.
  return (Axis(viewBounds->min, axis) - Axis(contentBounds->min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedPosition(0, p.x);
  SetNormalizedPosition(1, p.y);
}

void ScrollRect::SetNormalizedPosition(int axis, float t) {
  const auto viewBounds = ViewBounds();
  const auto contentBounds = ContentBounds();
  if (!viewBounds || !contentBounds) return;
  const float viewMin = Axis(viewBounds->min, axis), contentMin = Axis(contentBounds->min, axis);
  const float hidden = (Axis(contentBounds->max, axis) - contentMin) - (Axis(viewBounds->max, axis) - viewMin);
  if (hidden <= 0) return;
  Vec2 shift;
  // The inverse of NormalizedPosition: for 0.25 of 200 hidden units the content's lower edge
  // belongs 50 below the view's.
  Axis(shift, axis) = (viewMin - std::clamp(t, 0.f, 1.f) * hidden) - contentMin;
  MoveContent(shift);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  // From the press, not from where the drag was recognised, so the content stays under the finger.
  dragStartPointer_ = view() ? view()->ScreenToLocalPoint(data.pressPosition) : std::nullopt;
  if (content) dragStartContent_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!dragStartPointer_ || !content) return;
  const auto now = view()->ScreenToLocalPoint(data.position);
  if (!now) return;
  const Vec2 target = *now - *dragStartPointer_;
  // Each event starts again from the content's position at the press and applies the whole
  // distance, so movement cut off by clamping does not build up as drift.
  content->SetAnchoredPosition(dragStartContent_);
  MoveContent(target);
  ClampContent();
}

void ScrollRect::Update() {
  const Vec2 wheel = Input::mouseScrollDelta();
  if (wheel == Vec2{} || !view() || !content) return;
  const Vec3 pointer = Input::mousePosition();
  if (!view()->ContainsScreenPoint({pointer.x, pointer.y})) return;
  // Wheel up goes back towards the top (or, in a view that only scrolls sideways, the left).
  Vec2 delta{wheel.x, -wheel.y};
  // A plain vertical wheel also drives a sideways-only view: one step up moves the content 20
  // units right at the default sensitivity.
  if (horizontal && !vertical && std::abs(wheel.y) > std::abs(wheel.x)) delta = {wheel.y, 0};
  MoveContent(delta * scrollSensitivity);
  ClampContent();
}

}  // namespace engine
