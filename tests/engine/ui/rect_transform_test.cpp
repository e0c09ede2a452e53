/*
 * Checks how anchors, pivot, position and size become a rectangle on the screen, and how that
 * rectangle stays in step with the Transform. Layout units have y upwards, while screen pixels
 * have y downwards from the top, so the expected boxes turn y over. Most cases compare the screen
 * bounds of an element; others read the rectangle's own values back after editing them.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/camera.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

struct ScreenBox {
  float left, top, right, bottom;
};

// Gives the upright box around the four corners, so a turned element is measured by its outer
// bounds. Without corners, as for a world canvas with no camera, the result is all zeros. The
// starting values lie far outside a screen, so the first corner replaces them.
ScreenBox BoxOf(const RectTransform& rt) {
  const auto corners = rt.GetScreenCorners();
  if (!corners) return {};
  ScreenBox b{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vec2 c : *corners) {
    b.left = std::min(b.left, c.x);
    b.right = std::max(b.right, c.x);
    b.top = std::min(b.top, c.y);
    b.bottom = std::max(b.bottom, c.y);
  }
  return b;
}

// Allows a hundredth of a pixel for rounding in the transforms.
void ExpectBox(const RectTransform& rt, ScreenBox expected) {
  const ScreenBox b = BoxOf(rt);
  EXPECT_NEAR(b.left, expected.left, 1e-2f);
  EXPECT_NEAR(b.top, expected.top, 1e-2f);
  EXPECT_NEAR(b.right, expected.right, 1e-2f);
  EXPECT_NEAR(b.bottom, expected.bottom, 1e-2f);
}

using RectTransformTest = test::UiTest;

TEST_F(RectTransformTest, AnchorsAndPivotPlaceElementsOnAScaledOverlay) {
  Screen::width = 1920;
  Screen::height = 1080;  // 1.5 pixels per reference unit
  Canvas* canvas = MakeCanvas("canvas");
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    ScreenBox expected;
  };
  // The canvas is 1280 x 720 units here. For the top-right case the pivot lies at (1270, 700), so
  // the right edge is 1270 x 1.5 = 1905 and the top is (720 - 700) x 1.5 = 30. With stretched
  // anchors the size is added to the parent's: 1280 - 40 = 1240 wide around x 630, which runs from
  // 10 to 1250 units, or 15 to 1875 pixels.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {810, 465, 1110, 615}},
      {"moved up and right", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100}, {960, 390, 1260, 540}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1755, 30, 1905, 105}},
      {"bottom-left, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {64, 64}, {0, 984, 96, 1080}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, {15, 60, 1875, 1050}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 0, 1920, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = Element("e", canvas, c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
    ExpectBox(*rt, c.expected);
  }
}

TEST_F(RectTransformTest, ALongerScreenGainsRoomInsteadOfCropping) {
  Screen::width = 1280;
  Screen::height = 1000;
  Canvas* canvas = MakeCanvas("canvas");
  // The width ratio is 1 and the height ratio about 1.39; the factor stays 1, and the canvas gets
  // 280 more units of height.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
  EXPECT_EQ(canvas->GetComponent<RectTransform>()->rect().size(), (Vec2{1280, 1000}));
  RectTransform* top = Element("top", canvas, {0.5f, 1}, {0.5f, 1}, {0, -50}, {100, 100});
  ExpectBox(*top, {590, 0, 690, 100});
}

TEST_F(RectTransformTest, ChildrenAreLaidOutInsideTheirParent) {
  Canvas* canvas = MakeCanvas("canvas");
  RectTransform* panel = Element("panel", canvas, {0, 0}, {0, 0}, {100, 100}, {400, 200}, {0, 0});
  RectTransform* inner = Element("inner", panel, {0, 0}, {1, 1}, {0, 0}, {-20, -20});
  RectTransform* badge = Element("badge", inner, {1, 0}, {1, 0}, {0, 0}, {10, 10});
  // The panel's pivot is its lower-left corner at (100, 100), so it runs from 100 to 300 units
  // upwards, which is 620 to 420 on the screen. The inner box is 20 smaller each way, and the
  // badge is centred on that box's lower-right corner at (490, 610).
  ExpectBox(*panel, {100, 420, 500, 620});
  ExpectBox(*inner, {110, 430, 490, 610});
  ExpectBox(*badge, {485, 605, 495, 615});
  EXPECT_EQ(inner->rect(), (Rect{-190, -90, 380, 180}));

  // Resizing the parent moves the children along once the interface is laid out again.
  panel->SetSizeDelta({200, 200});
  UpdateInterfaceLayout();
  // The panel now ends at x 300 and the inner box at 290, so the badge spans 285 to 295.
  ExpectBox(*badge, {285, 605, 295, 615});
}

TEST_F(RectTransformTest, OffsetsAndSizesEditTheSameRectangle) {
  Canvas* canvas = MakeCanvas("canvas");
  RectTransform* rt = Element("e", canvas, {0, 0}, {1, 0}, {0, 50}, {-100, 40}, {0.5f, 0});
  // Offsets are the corners' distances from the anchors: 0 + 100 / 2 = 50 on the left and 0 - 50 =
  // -50 on the right, with the height of 40 going up from 50 to 90.
  EXPECT_EQ(rt->offsetMin(), (Vec2{50, 50}));
  EXPECT_EQ(rt->offsetMax(), (Vec2{-50, 90}));
  rt->SetOffsetMax({-10, 100});
  EXPECT_EQ(rt->offsetMin(), (Vec2{50, 50}));
  // Moving one corner leaves the other in place, so size and position both change: 1280 - 50 - 10
  // = 1220 wide.
  EXPECT_EQ(rt->rect().size(), (Vec2{1220, 50}));
  rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 300);
  // The anchors span the full 1280, so a width of 300 is stored as 300 - 1280 = -980.
  EXPECT_EQ(rt->sizeDelta(), (Vec2{-980, 50}));
  EXPECT_FLOAT_EQ(rt->rect().width, 300);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  Canvas* canvas = MakeCanvas("canvas");
  RectTransform* rt = Box("e", canvas, {10, 20}, {50, 50});
  EXPECT_EQ(rt->transform().localPosition, (Vec3{10, 20, 0}));
  rt->transform().localPosition.x += 5;  // as a tween of the Transform would
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{15, 20}));
  // The layout must take over the position written to the Transform, not put the old one back.
  UpdateInterfaceLayout();
  EXPECT_EQ(rt->transform().localPosition, (Vec3{15, 20, 0}));
  rt->SetAnchoredPosition({0, 0});
  // The setter reaches the Transform at once, with no layout run in between.
  EXPECT_EQ(rt->transform().localPosition, (Vec3{0, 0, 0}));
}

TEST_F(RectTransformTest, AWorldSpaceCanvasIsSeenThroughTheMainCamera) {
  auto* station = CreateGameObject("station");
  station->transform().localPosition = {2, 1, 0};
  Canvas* canvas = MakeCanvas("signs", RenderMode::WorldSpace, 0, &station->transform());
  // Makes the 200 x 100 unit canvas 2 x 1 in the world.
  canvas->transform().localScale = {0.01f, 0.01f, 1};
  canvas->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
  RectTransform* sign = Element("sign", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  EXPECT_FALSE(sign->GetScreenCorners().has_value());  // no camera yet

  CreateGameObject("camera")->AddComponent<Camera>();  // at the origin, 72 pixels per unit
  // The centre (2, 1) lands at 640 + 144 = 784 and 360 - 72 = 288, with half sizes of 72 and 36
  // pixels.
  ExpectBox(*sign, {640 + 72, 360 - 108, 640 + 216, 360 - 36});
  EXPECT_TRUE(sign->ContainsScreenPoint({800, 300}));
  EXPECT_FALSE(sign->ContainsScreenPoint({700, 300}));
  // The element's Transform reads as its place in the world.
  EXPECT_NEAR(sign->transform().position().x, 2, 1e-5f);
}

TEST_F(RectTransformTest, ScaleAndTurnOfTheTransformReachTheScreen) {
  Canvas* canvas = MakeCanvas("canvas");
  RectTransform* menu = Box("menu", canvas, {0, 0}, {200, 100});
  menu->transform().localScale = {0.5f, 0.5f, 1};
  menu->transform().localEulerAngles = {0, 0, 90};
  // Halved to 100 x 50 and then turned, the menu is 50 wide and 100 high on the screen around
  // (640, 360).
  ExpectBox(*menu, {615, 310, 665, 410});
  ImageOn(menu, "ui/panel");
  const DisplayList list = Draw();
  ASSERT_EQ(list.commands.size(), 1u);
  // The command keeps the size from before the turn and carries the angle apart, with clockwise as
  // positive.
  EXPECT_NEAR(list.commands[0].w, 100, 1e-3f);
  EXPECT_NEAR(list.commands[0].h, 50, 1e-3f);
  EXPECT_NEAR(list.commands[0].rotation, -90, 1e-3f);  // a quarter turn counter-clockwise

  menu->transform().localScale = {0, 0, 1};  // a menu about to grow in catches nothing
  // The point is the menu's own centre, so it is the zero scale that rules it out.
  EXPECT_FALSE(menu->ContainsScreenPoint({640, 360}));
}

}  // namespace
}  // namespace engine
