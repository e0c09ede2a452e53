/*
 * Drives a ScrollRect through fed pointer and wheel input, or through its own setters, and checks
 * where the content ends up. The fixture builds a masked view with an oversized content, and each
 * test reads the content's anchored position as the scroll offset. Screen y grows downward while
 * anchored y grows upward, so a pointer moving up the screen gives a positive content y. The
 * content is larger by 200 across and 400 down, which bounds x to -200..0 and y to 0..400.
 */
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rect_mask_2d.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

// A 200 x 200 view in the middle of the screen over a 400 x 600 content pinned at its top left.
class ScrollRectTest : public test::UiTest {
 protected:
  // Anchor and pivot both sit at the top left, so an anchored position of {0, 0} lines up the two
  // top left corners. On screen the view covers x 540 to 740 and y 260 to 460.
  ScrollRectTest() {
    Canvas* canvas = MakeCanvas("canvas");
    RectTransform* view = Box("view", canvas, {0, 0}, {200, 200});
    ImageOn(view, "ui/panel");
    view->gameObject()->AddComponent<RectMask2D>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    content = Element("content", view, {0, 1}, {0, 1}, {0, 0}, {400, 600}, {0, 1});
    scroll->content = content;
  }

  // Presses, moves and releases with a frame for each step, so the interface sees them as separate
  // events. The release repeats the last point and adds no movement, and `through` must hold at
  // least one point.
  void Drag(Vec2 from, std::initializer_list<Vec2> through) {
    Input::FeedPointer(from, true);
    Frame();
    for (Vec2 p : through) {
      Input::FeedPointer(p, true);
      Frame();
    }
    Input::FeedPointer(*(through.end() - 1), false);
    Frame();
  }
  void ExpectContentAt(Vec2 expected) {
    EXPECT_NEAR(content->anchoredPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition().y, expected.y, 1e-3f);
  }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointerUpToItsEdges) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // at the top
  // The content follows the whole way from the press: 360 - 260 = 100, of which the first 20 are
  // not lost. The normalized value is then 1 - 100 / 400 = 0.75.
  Drag({640, 360}, {{640, 340}, {640, 260}});
  ExpectContentAt({0, 100});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.75f);

  Drag({640, 360}, {{640, 300}, {640, -700}});
  ExpectContentAt({0, 400});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);

  Drag({640, 360}, {{640, 400}, {640, 2000}});
  ExpectContentAt({0, 0});

  Drag({640, 360}, {{600, 360}, {100, 360}});
  ExpectContentAt({-200, 0});
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, NormalizedPositionsMoveTheContentAndAreClamped) {
  scroll->SetNormalizedPosition({1, 0});
  ExpectContentAt({-200, 400});
  scroll->SetNormalizedPosition({0.5f, 0.5f});
  ExpectContentAt({-100, 200});
  // 7 is clamped to 1, the top, and x keeps the -100 set before.
  scroll->SetVerticalNormalizedPosition(7);
  ExpectContentAt({-100, 0});
}

TEST_F(ScrollRectTest, OnlyTheEnabledAxesMove) {
  scroll->horizontal = false;
  Drag({640, 360}, {{600, 300}, {500, 260}});
  ExpectContentAt({0, 100});
}

TEST_F(ScrollRectTest, AContentThatFitsStaysWhereItsPivotPutsIt) {
  content->SetSizeDelta({100, 50});
  Drag({640, 360}, {{600, 300}, {500, 200}});
  ExpectContentAt({0, 0});
  EXPECT_EQ(scroll->normalizedPosition(), (Vec2{0, 0}));
}

TEST_F(ScrollRectTest, ShrinkingTheContentPullsItBackInside) {
  scroll->SetVerticalNormalizedPosition(0);
  ExpectContentAt({0, 400});
  // At 300 high only 300 - 200 = 100 of scrolling is left, so the layout pass must bring 400 back
  // to 100.
  content->SetSizeDelta({400, 300});
  UpdateInterfaceLayout();
  ExpectContentAt({0, 100});
}

TEST_F(ScrollRectTest, ADragThatStartsOnAButtonScrollsInsteadOfClicking) {
  RectTransform* rt = Element("row", content, {0, 1}, {0, 1}, {0, 0}, {400, 100}, {0, 1});
  auto* button = rt->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The row covers screen y 260 to 360 at first. After scrolling by 50 it reaches down to 310, so
  // the click at 300 still hits it.
  Drag({640, 300}, {{640, 280}, {640, 250}});
  EXPECT_EQ(clicks, 0);
  ExpectContentAt({0, 50});
  Click({640, 300});  // the row is still under this point
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, TheWheelScrollsWhileThePointerIsOverTheView) {
  Input::FeedPointer({640, 360}, false);
  Input::FeedScroll({0, -2});
  Frame();
  ExpectContentAt({0, 40});
  // Two wheel units moved the content by 40, so five would move it 100 back; it stops at the top
  // edge.
  Input::FeedScroll({0, 5});
  Frame();
  ExpectContentAt({0, 0});
  Input::FeedPointer({100, 100}, false);
  Input::FeedScroll({0, -2});
  Frame();
  ExpectContentAt({0, 0});
}

}  // namespace
}  // namespace engine
