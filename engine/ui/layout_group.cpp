/*
 * Turns a group's settings and its children's rectangles into positions for rows, columns and
 * grids, and sizes an element to its content. Each Arrange collects the children, takes the room
 * inside the padding, works out the space used and hands every box to Place, which writes it
 * through the child's RectTransform setters. PreferredSize does similar sums without writing, and
 * ContentSizeFitter::Fit applies the answer to the element itself. Arrange reads the element's own
 * rectangle, so Fit has to run first for a new size to count. Boxes are measured with y downwards
 * until Place converts them.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace engine {

void RectOffset::Fields(FieldVisitor& v) {
  RB_FIELD(v, left);
  RB_FIELD(v, right);
  RB_FIELD(v, top);
  RB_FIELD(v, bottom);
}

// ---- LayoutGroup ----

void LayoutGroup::Awake() { RequireRectTransform(*this); }

// Hierarchy order is kept and becomes the placing order. Inactive children and those without a
// RectTransform take up no slot.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> children;
  for (GameObject* child : transform().children())
    if (child->activeSelf())
      if (auto* rt = child->GetComponent<RectTransform>()) children.push_back(rt);
  return children;
}

Rect LayoutGroup::InnerRect() const {
  const auto* own = GetComponent<RectTransform>();
  const Rect r = own ? own->rect() : Rect{};
  // Padding larger than the rectangle leaves zero room, never a negative size.
  return {static_cast<float>(padding.left), static_cast<float>(padding.top),
          std::max(0.f, r.width - padding.horizontal()), std::max(0.f, r.height - padding.vertical())};
}

Vec2 LayoutGroup::AlignmentShare() const {
  // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so 5 % 3 = 2 gives 1
  // (right) and 5 / 3 = 1 gives 0.5 (middle).
  const int i = static_cast<int>(childAlignment);
  return {static_cast<float>(i % 3) / 2.f, static_cast<float>(i / 3) / 2.f};
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float width, float height) {
  // With both anchors on one point the parent's size adds nothing, so sizeDelta is the size
  // itself.
  child.SetAnchorMin({0, 1});
  child.SetAnchorMax({0, 1});
  child.SetSizeDelta({width, height});
  const Vec2 pivot = child.pivot();
  // The anchored position locates the pivot, with y up. A 100x40 box at (10, 20) with a central
  // pivot gets (60, -40).
  child.SetAnchoredPosition({x + pivot.x * width, -(y + (1 - pivot.y) * height)});
}

// ---- HorizontalOrVerticalLayoutGroup ----

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
  RB_FIELD(v, padding);
  RB_FIELD(v, spacing);
  RB_FIELD(v, childAlignment);
  RB_FIELD(v, childControlWidth);
  RB_FIELD(v, childControlHeight);
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
  const auto children = LayoutChildren();
  if (children.empty()) return;
  const Rect inner = InnerRect();
  const auto n = static_cast<float>(children.size());
  // Work along the main axis (x for a row, y downwards for a column) and across it.
  const float mainRoom = vertical_ ? inner.height : inner.width;
  const float crossRoom = vertical_ ? inner.width : inner.height;
  const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
  const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
  // Three children in a room of 320 with spacing 10 get (320 - 20) / 3 = 100 each. Spacing wider
  // than the room gives zero.
  const float shared = std::max(0.f, (mainRoom - spacing * (n - 1)) / n);
  auto mainSize = [&](const RectTransform* c) {
    return controlMain ? shared : (vertical_ ? c->rect().height : c->rect().width);
  };
  auto crossSize = [&](const RectTransform* c) {
    return controlCross ? crossRoom : (vertical_ ? c->rect().width : c->rect().height);
  };

  float used = spacing * (n - 1);
  for (const auto* c : children) used += mainSize(c);
  const Vec2 share = AlignmentShare();
  const float mainShare = vertical_ ? share.y : share.x;
  const float crossShare = vertical_ ? share.x : share.y;
  // Negative when the children overflow: room 200, used 260 and share 0.5 start at -30, so they
  // spill out equally at both ends.
  float at = (mainRoom - used) * mainShare;
  for (RectTransform* c : children) {
    // Sizes are read before Place replaces the anchors, since a stretched child's rectangle
    // depends on them.
    const float m = mainSize(c), k = crossSize(c);
    const float across = (crossRoom - k) * crossShare;
    if (vertical_)
      Place(*c, inner.x + across, inner.y + at, k, m);
    else
      Place(*c, inner.x + at, inner.y + across, m, k);
    at += m + spacing;
  }
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  const auto children = LayoutChildren();
  // The empty case is split off because size() - 1 is unsigned and would wrap around.
  float main = children.empty() ? 0 : spacing * static_cast<float>(children.size() - 1), cross = 0;
  for (const auto* c : children) {
    const Rect r = c->rect();
    main += vertical_ ? r.height : r.width;
    cross = std::max(cross, vertical_ ? r.width : r.height);
  }
  return vertical_ ? Vec2{cross + padding.horizontal(), main + padding.vertical()}
                   : Vec2{main + padding.horizontal(), cross + padding.vertical()};
}

// ---- GridLayoutGroup ----

void GridLayoutGroup::Fields(FieldVisitor& v) {
  RB_FIELD(v, padding);
  RB_FIELD(v, cellSize);
  RB_FIELD(v, spacing);
  RB_FIELD(v, startAxis);
  RB_FIELD(v, childAlignment);
  RB_FIELD(v, constraint);
  RB_FIELD(v, constraintCount);
}

GridLayoutGroup::Grid GridLayoutGroup::Dimensions(int count) const {
  // At least 1, as it is used as a divisor.
  const int fixed = std::max(1, static_cast<int>(constraintCount));
  // Rounds up so that a partly filled line counts: 7 children in 3 columns need (7 + 2) / 3 = 3
  // rows.
  auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
  switch (constraint) {
    case Constraint::FixedColumnCount:
      return {fixed, ceilDiv(count, fixed)};
    case Constraint::FixedRowCount:
      return {ceilDiv(count, fixed), fixed};
    case Constraint::Flexible:
      break;
  }
  const float room = InnerRect().width;
  // n columns need only n - 1 gaps, hence the extra spacing: room 320, cells of 100 and spacing 10
  // give 330 / 110 = 3. The small constants absorb rounding and keep the divisor above zero.
  const int fit = static_cast<int>(std::floor((room + spacing.x + 1e-3f) / std::max(1e-3f, cellSize.x + spacing.x)));
  // One column remains even if a cell is wider than the room, and no more columns than children,
  // so alignment works on the columns in use.
  const int columns = std::clamp(fit, 1, std::max(1, count));
  return {columns, ceilDiv(count, columns)};
}

void GridLayoutGroup::Arrange() {
  const auto children = LayoutChildren();
  if (children.empty()) return;
  const Grid g = Dimensions(static_cast<int>(children.size()));
  const Rect inner = InnerRect();
  // Alignment moves the grid as one block; a short last row is not aligned on its own.
  const Vec2 used{g.columns * cellSize.x + (g.columns - 1) * spacing.x, g.rows * cellSize.y + (g.rows - 1) * spacing.y};
  const Vec2 share = AlignmentShare();
  const float left = inner.x + (inner.width - used.x) * share.x;
  const float top = inner.y + (inner.height - used.y) * share.y;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const int k = static_cast<int>(i);
    // In a grid of 3 columns and 2 rows, child 3 lands in column 0, row 1 when filling by rows,
    // and in column 1, row 1 when filling by columns.
    const int column = startAxis == Axis::Horizontal ? k % g.columns : k / g.rows;
    const int row = startAxis == Axis::Horizontal ? k / g.columns : k % g.rows;
    Place(*children[i], left + column * (cellSize.x + spacing.x), top + row * (cellSize.y + spacing.y), cellSize.x,
          cellSize.y);
  }
}

Vec2 GridLayoutGroup::PreferredSize() const {
  const auto count = static_cast<int>(LayoutChildren().size());
  if (count == 0) return {padding.horizontal(), padding.vertical()};
  const Grid g = Dimensions(count);
  return {g.columns * cellSize.x + (g.columns - 1) * spacing.x + padding.horizontal(),
          g.rows * cellSize.y + (g.rows - 1) * spacing.y + padding.vertical()};
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::Fields(FieldVisitor& v) {
  RB_FIELD(v, horizontalFit);
  RB_FIELD(v, verticalFit);
}

void ContentSizeFitter::Awake() { RequireRectTransform(*this); }

// An enabled layout group takes precedence over a text; with neither, the size stays as it is.
// Both axes are measured before either is written, so a flexible grid's height belongs to the
// width it had on entry.
void ContentSizeFitter::Fit() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Vec2 preferred;
  if (const auto* group = GetComponent<LayoutGroup>(); group && group->enabled())
    preferred = group->PreferredSize();
  else if (const auto* text = GetComponent<Text>())
    preferred = {text->preferredWidth(), text->preferredHeight()};
  else
    return;
  if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, preferred.x);
  if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, preferred.y);
}

}  // namespace engine
