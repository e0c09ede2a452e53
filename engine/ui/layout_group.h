#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Space kept free inside a rectangle's edges.
struct RectOffset {
  std::int32_t left = 0, right = 0, top = 0, bottom = 0;
  void Fields(FieldVisitor& v);
  float horizontal() const { return static_cast<float>(left + right); }
  float vertical() const { return static_cast<float>(top + bottom); }
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
inline constexpr std::array<std::string_view, 9> kTextAnchorNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                                  "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                                  "LowerLeft",  "LowerCenter",  "LowerRight"};
inline std::span<const std::string_view> EnumNames(TextAnchor) { return kTextAnchorNames; }

// Places the active children of its element; the interface pass arranges every group each frame.
// Arranged children are anchored to the group's upper-left corner.
class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void Awake() override;
  virtual void Arrange() = 0;
  // The size the children need, padding included, in the group's units.
  virtual Vec2 PreferredSize() const = 0;

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  // The room inside the padding, measured from the upper-left corner with y downwards.
  Rect InnerRect() const;
  // Shares of the free space put before the children: (from the left, from the top).
  Vec2 AlignmentShare() const;
  // Gives a child the box at (x, y) from the group's upper-left corner, y growing downwards.
  static void Place(RectTransform& child, float x, float y, float width, float height);
};

// A row or a column. With childControlWidth / childControlHeight the group sets the children's
// size on that axis: along the row (or column) they share the room equally, across it they fill it.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;
  bool childControlHeight = false;

  void Fields(FieldVisitor& v) override;
  void Arrange() override;
  Vec2 PreferredSize() const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  RB_COMPONENT(HorizontalLayoutGroup)

 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  RB_COMPONENT(VerticalLayoutGroup)

 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size in rows (startAxis Horizontal) or columns; the constraint fixes the number of
// columns or rows, or lets as many columns as fit.
class GridLayoutGroup : public LayoutGroup {
  RB_COMPONENT(GridLayoutGroup)

 public:
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  std::int32_t constraintCount = 2;

  void Fields(FieldVisitor& v) override;
  void Arrange() override;
  Vec2 PreferredSize() const override;

 private:
  struct Grid {
    int columns, rows;
  };
  Grid Dimensions(int count) const;
};
inline constexpr std::array<std::string_view, 2> kGridAxisNames{"Horizontal", "Vertical"};
inline std::span<const std::string_view> EnumNames(GridLayoutGroup::Axis) { return kGridAxisNames; }
inline constexpr std::array<std::string_view, 3> kGridConstraintNames{"Flexible", "FixedColumnCount", "FixedRowCount"};
inline std::span<const std::string_view> EnumNames(GridLayoutGroup::Constraint) { return kGridConstraintNames; }

// Sizes its element to what the layout group (or else the text) on the same object needs.
class ContentSizeFitter : public Component {
  RB_COMPONENT(ContentSizeFitter)

 public:
  enum class FitMode { Unconstrained, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Fit();
};
inline constexpr std::array<std::string_view, 2> kFitModeNames{"Unconstrained", "PreferredSize"};
inline std::span<const std::string_view> EnumNames(ContentSizeFitter::FitMode) { return kFitModeNames; }

}  // namespace engine
