/*
 * Checks where rows, columns and grids put their children, and how a fitter sizes a group to its
 * content. The fixture builds a group with known padding, runs the layout and turns each child's
 * rectangle into a box measured from the group's upper-left corner, so expected values can be
 * added up from padding, sizes and spacing.
 */
#include "engine/ui/layout_group.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

// A child's box measured from its parent's upper-left corner, y downwards.
struct Placed {
  float x, y, w, h;
  friend bool operator==(const Placed&, const Placed&) = default;
};

// GoogleTest finds this by its name and argument type, so it must stay in the namespace of Placed;
// failures then show the numbers.
void PrintTo(const Placed& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ", " << p.w << " x " << p.h << ")";
}

// Rectangles are measured from their own pivot with y upwards, so the child's position is added
// and y is turned over against the parent's top edge. In a 300 x 100 parent with a centred pivot,
// a 50 x 20 child at (-115, 35) gives x = -115 - 25 + 150 = 10 and y = 50 - (35 - 10 + 20) = 5.
// The child must have a parent rectangle.
Placed PlacedIn(const RectTransform& child) {
  const Rect parent = child.parentRect()->rect();
  const Rect own = child.rect();
  const Vec3 at = child.transform().localPosition;
  return {at.x + own.x - parent.x, parent.y + parent.height - (at.y + own.y + own.height), own.width, own.height};
}

class LayoutGroupTest : public test::UiTest {
 protected:
  LayoutGroupTest() : canvas(MakeCanvas("canvas")) {}

  // A 300 x 100 group (padding 10 left and right, 5 top and bottom) with the given children and
  // one inactive child, which the layout skips.
  template <class Group>
  Group* MakeGroup(std::vector<Vec2> childSizes, float width = 300) {
    RectTransform* rt = Box("group", canvas, {0, 0}, {width, 100});
    auto* group = rt->gameObject()->AddComponent<Group>();
    // In the order left, right, top, bottom.
    group->padding = {10, 10, 5, 5};
    // Tests call this once per case, so children of the group before must not be measured again.
    children.clear();
    for (Vec2 size : childSizes) children.push_back(Box("child", rt, {0, 0}, size));
    // Larger than the group and kept out of the list: if the layout counted it, the places of the
    // others would shift.
    Box("hidden", rt, {0, 0}, {500, 500})->gameObject()->SetActive(false);
    return group;
  }
  std::vector<Placed> Arranged() {
    // The layout has to run first, as the rectangles read below are its result.
    UpdateInterfaceLayout();
    std::vector<Placed> placed;
    for (auto* c : children) placed.push_back(PlacedIn(*c));
    return placed;
  }

  Canvas* canvas;
  std::vector<RectTransform*> children;
};

TEST_F(LayoutGroupTest, RowsAndColumnsPlaceTheirChildren) {
  struct Case {
    const char* name;
    bool vertical;
    TextAnchor alignment;
    bool control;
    std::vector<Placed> expected;
  };
  // The space inside the padding is 280 x 90. The centred row is 50 + 5 + 60 = 115 wide, so it
  // starts at 10 + (280 - 115) / 2 = 92.5, and each child is centred in height by itself. When the
  // group sizes its children they share what the spacing leaves: (280 - 5) / 2 = 137.5 wide in a
  // row, (90 - 5) / 2 = 42.5 high in a column.
  const std::vector<Case> cases = {
      {"row, upper left", false, TextAnchor::UpperLeft, false, {{10, 5, 50, 20}, {65, 5, 60, 30}}},
      {"row, centred", false, TextAnchor::MiddleCenter, false, {{92.5f, 40, 50, 20}, {147.5f, 35, 60, 30}}},
      {"row sizing its children", false, TextAnchor::UpperLeft, true, {{10, 5, 137.5f, 90}, {152.5f, 5, 137.5f, 90}}},
      {"column, upper left", true, TextAnchor::UpperLeft, false, {{10, 5, 50, 20}, {10, 30, 60, 30}}},
      {"column, lower right", true, TextAnchor::LowerRight, false, {{240, 40, 50, 20}, {230, 65, 60, 30}}},
      {"column sizing its children", true, TextAnchor::UpperLeft, true, {{10, 5, 280, 42.5f}, {10, 52.5f, 280, 42.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two kinds of group are different types, so one branch is cast to the common base to give
    // the expression a single type.
    HorizontalOrVerticalLayoutGroup* group =
        c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(MakeGroup<VerticalLayoutGroup>({{50, 20}, {60, 30}}))
                   : MakeGroup<HorizontalLayoutGroup>({{50, 20}, {60, 30}});
    group->spacing = 5;
    group->childAlignment = c.alignment;
    group->childControlWidth = group->childControlHeight = c.control;
    EXPECT_EQ(Arranged(), c.expected);
  }
}

TEST_F(LayoutGroupTest, GridsFillRowsOrColumnsOfCells) {
  using G = GridLayoutGroup;
  struct Case {
    const char* name;
    G::Constraint constraint;
    int count;
    G::Axis axis;
    TextAnchor alignment;
    float width;
    std::vector<Placed> expected;
  };
  // Cells step by 40 + 5 = 45 across and 30 + 6 = 36 down. In the 120 wide group 100 is left
  // inside the padding: two cells take 85 and three would take 130, so two fit. The centred block
  // is 85 x 66 and starts at 10 + 97.5 = 107.5 and 5 + 12 = 17; its last, incomplete row keeps to
  // the left column.
  const std::vector<Case> cases = {
      {"two columns",
       G::Constraint::FixedColumnCount,
       2,
       G::Axis::Horizontal,
       TextAnchor::UpperLeft,
       300,
       {{10, 5, 40, 30}, {55, 5, 40, 30}, {10, 41, 40, 30}}},
      {"one row",
       G::Constraint::FixedRowCount,
       1,
       G::Axis::Horizontal,
       TextAnchor::UpperLeft,
       300,
       {{10, 5, 40, 30}, {55, 5, 40, 30}, {100, 5, 40, 30}}},
      {"as many columns as fit",
       G::Constraint::Flexible,
       0,
       G::Axis::Horizontal,
       TextAnchor::UpperLeft,
       120,
       {{10, 5, 40, 30}, {55, 5, 40, 30}, {10, 41, 40, 30}}},
      {"columns first",
       G::Constraint::FixedRowCount,
       2,
       G::Axis::Vertical,
       TextAnchor::UpperLeft,
       300,
       {{10, 5, 40, 30}, {10, 41, 40, 30}, {55, 5, 40, 30}}},
      {"centred block",
       G::Constraint::FixedColumnCount,
       2,
       G::Axis::Horizontal,
       TextAnchor::MiddleCenter,
       300,
       {{107.5f, 17, 40, 30}, {152.5f, 17, 40, 30}, {107.5f, 53, 40, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The children start at 1 x 1, so a 40 x 30 result can only come from the cell size.
    auto* grid = MakeGroup<G>({{1, 1}, {1, 1}, {1, 1}}, c.width);
    grid->cellSize = {40, 30};
    grid->spacing = {5, 6};
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->startAxis = c.axis;
    grid->childAlignment = c.alignment;
    EXPECT_EQ(Arranged(), c.expected);
  }
}

TEST_F(LayoutGroupTest, AContentSizeFitterGrowsWithTheRows) {
  auto* group = MakeGroup<VerticalLayoutGroup>({{100, 40}, {100, 40}, {100, 40}});
  group->padding = {0, 0, 3, 4};
  group->spacing = 2;
  auto* fitter = group->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  UpdateInterfaceLayout();
  // Three rows, two gaps and the padding: 3 x 40 + 2 x 2 + 3 + 4 = 131. The width keeps its 300,
  // since only the vertical fit is set.
  EXPECT_FLOAT_EQ(group->GetComponent<RectTransform>()->rect().height, 131);
  EXPECT_FLOAT_EQ(group->GetComponent<RectTransform>()->rect().width, 300);

  children[1]->gameObject()->SetActive(false);
  UpdateInterfaceLayout();
  // Without the middle row: 2 x 40 + 2 + 7 = 89, and the last child moves up to 3 + 40 + 2 = 45.
  EXPECT_FLOAT_EQ(group->GetComponent<RectTransform>()->rect().height, 89);
  EXPECT_EQ(PlacedIn(*children[2]), (Placed{0, 45, 100, 40}));
}

}  // namespace
}  // namespace engine
