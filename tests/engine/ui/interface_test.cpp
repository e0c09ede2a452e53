#include "engine/ui/interface.h"

#include <gtest/gtest.h>


#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

// Text commands are named by their text and the others by their sprite, in list order, so one
// comparison checks both what is drawn and in which order.
std::vector<std::string> SpritesOf(const DisplayList& list) {
  std::vector<std::string> names;
  for (const auto& c : list.commands) names.push_back(c.kind == DrawCommand::Kind::Text ? c.text : c.sprite);
  return names;
}

std::vector<std::string> NamesOf(const std::vector<RaycastResult>& hits) {
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.gameObject->name());
  return names;
}

using InterfaceTest = test::UiTest;

// A command's alpha is the element's own alpha times that of the groups above it and on it. The
// panel gives 0.8 x 0.5 = 0.4, and the text in the row gives 1 x 0.5 x 0.5 = 0.25.
TEST_F(InterfaceTest, CanvasGroupAlphaMultipliesDownTheTree) {
  Canvas* canvas = MakeCanvas("canvas");
  RectTransform* panel = Box("panel", canvas, {0, 0}, {400, 400});
  ImageOn(panel, "panel")->color = {1, 1, 1, 0.8f};
  panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  RectTransform* row = Box("row", panel, {0, 0}, {100, 40});
  row->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* label = row->gameObject()->AddComponent<Text>();
  label->text = "hi";

  DisplayList list = Draw();
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_FLOAT_EQ(list.commands[0].color.a, 0.4f);
  EXPECT_FLOAT_EQ(list.commands[1].color.a, 0.25f);

  row->GetComponent<CanvasGroup>()->alpha = 0;
  EXPECT_EQ(Draw().commands.size(), 1u);  // nothing for a fully faded branch
  // A disabled group no longer counts, so the text comes back although the group's alpha is still
  // 0.
  row->GetComponent<CanvasGroup>()->SetEnabled(false);
  EXPECT_EQ(Draw().commands.size(), 2u);
}

// A canvas keeps the groups it found above itself between frames; groups that come, go or move
// with the hierarchy must still reach what it draws.
TEST_F(InterfaceTest, GroupsAboveACanvasFollowTheHierarchy) {
  auto* holder = CreateGameObject("holder");
  Canvas* canvas = MakeCanvas("canvas");
  canvas->transform().SetParent(&holder->transform());
  ImageOn(Box("panel", canvas, {0, 0}, {100, 100}), "panel");
  const auto alpha = [this] {
    const DisplayList list = Draw();
    return list.commands.empty() ? -1.f : list.commands[0].color.a;
  };
  EXPECT_FLOAT_EQ(alpha(), 1);
  auto* group = holder->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  EXPECT_FLOAT_EQ(alpha(), 0.5f);
  auto* outer = CreateGameObject("outer");
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  holder->transform().SetParent(&outer->transform());
  EXPECT_FLOAT_EQ(alpha(), 0.25f);
  Destroy(group);
  Frame();
  EXPECT_FLOAT_EQ(alpha(), 0.5f);
}

TEST_F(InterfaceTest, CanvasesDrawByKindThenSortingOrderThenHierarchy) {
  auto* world = CreateGameObject("world");
  // The world space canvas needs a camera to have a place on the screen.
  CreateGameObject("camera")->AddComponent<Camera>();
  Canvas* front = MakeCanvas("front", RenderMode::ScreenSpaceOverlay, 5);
  Canvas* back = MakeCanvas("back", RenderMode::ScreenSpaceOverlay, -1);
  // Its order of 100 is the highest here, yet it is expected first: the kind of canvas is compared
  // before the sorting order.
  Canvas* station = MakeCanvas("station", RenderMode::WorldSpace, 100, &world->transform());
  // Ties with "front" at 5, so its later place in the hierarchy decides.
  Canvas* later = MakeCanvas("later", RenderMode::ScreenSpaceOverlay, 5);
  for (Canvas* c : {front, back, station, later}) ImageOn(Box("img", c, {0, 0}, {10, 10}), c->gameObject()->name());
  ImageOn(Box("second", front, {0, 0}, {10, 10}), "front 2");
  // A canvas inside another draws with it, unless it keeps its own order.
  Canvas* inner = MakeCanvas("inner", RenderMode::ScreenSpaceOverlay, 0, &back->transform());
  ImageOn(Box("img", inner, {0, 0}, {10, 10}), "inner");
  EXPECT_EQ(SpritesOf(Draw()), (std::vector<std::string>{"station", "back", "inner", "front", "front 2", "later"}));
  // With its own order of 9 the inner canvas leaves its parent's place and goes last. It then also
  // stays visible when the parent canvas is disabled below.
  inner->overrideSorting = true;
  inner->sortingOrder = 9;
  EXPECT_EQ(SpritesOf(Draw()), (std::vector<std::string>{"station", "back", "front", "front 2", "later", "inner"}));
  back->SetEnabled(false);
  EXPECT_EQ(SpritesOf(Draw()), (std::vector<std::string>{"station", "front", "front 2", "later", "inner"}));
}

TEST_F(InterfaceTest, ImageFillReachesTheCommandClamped) {
  Canvas* canvas = MakeCanvas("canvas");
  Image* bar = ImageOn(Box("bar", canvas, {0, 0}, {100, 10}), "ui/bar");
  struct Case {
    FillMethod method;
    float amount;
    DrawCommand::Fill fill;
    float expected;
  };
  // Amounts outside 0 to 1 are cut to the nearer end: 1.5 gives 1 and -0.2 gives 0. Without a fill
  // method the command is full whatever the amount.
  const Case cases[] = {
      {FillMethod::Horizontal, 1.5f, DrawCommand::Fill::Horizontal, 1},
      {FillMethod::Vertical, -0.2f, DrawCommand::Fill::Vertical, 0},
      {FillMethod::Radial360, 0.3f, DrawCommand::Fill::Radial360, 0.3f},
      {FillMethod::None, 0.3f, DrawCommand::Fill::None, 1},
  };
  for (const Case& c : cases) {
    bar->fillMethod = c.method;
    bar->SetFillAmount(c.amount);
    const DisplayList list = Draw();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].fill, c.fill);
    EXPECT_FLOAT_EQ(list.commands[0].fillAmount, c.expected);
  }
  // The last case drew a full image, but the amount that was set is still there for when a method
  // is chosen again.
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.3f);
}

TEST_F(InterfaceTest, PreserveAspectFitsTheArtAndNoArtDrawsAPlainRect) {
  Canvas* canvas = MakeCanvas("canvas");
  Image* icon = ImageOn(Box("icon", canvas, {0, 0}, {100, 100}), "wide");
  icon->preserveAspect = true;
  Image::SetSpriteAspectSource([](std::string_view sprite) { return sprite == "wide" ? 2.f : 0.f; });
  DisplayList list = Draw();
  // The source is shared by all images, so it is taken out before the first assertion that could
  // leave the test early.
  Image::SetSpriteAspectSource(nullptr);
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Sprite);
  EXPECT_FLOAT_EQ(list.commands[0].w, 100);
  // A width to height ratio of 2 in a 100 x 100 box keeps the width and halves the height: 100 / 2
  // = 50.
  EXPECT_FLOAT_EQ(list.commands[0].h, 50);

  icon->sprite.clear();
  list = Draw();
  EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Rect);
  // There is no art to fit now, so the rectangle fills the whole box although preserveAspect is
  // still on.
  EXPECT_FLOAT_EQ(list.commands[0].h, 100);
}

TEST_F(InterfaceTest, TextKeepsItsColourSpansAndScalesWithTheCanvas) {
  Screen::width = 1920;
  Screen::height = 1080;
  Canvas* canvas = MakeCanvas("canvas");
  auto* label = Box("label", canvas, {0, 0}, {200, 40})->gameObject()->AddComponent<Text>();
  label->text = "<color=#FF0000FF>3</color> / 5";
  label->fontSize = 24;
  label->alignment = TextAlignment::Left;
  label->outline = true;
  const DisplayList list = Draw();
  ASSERT_EQ(list.commands.size(), 1u);
  const DrawCommand& c = list.commands[0];
  EXPECT_EQ(c.kind, DrawCommand::Kind::Text);
  // The command keeps the colour tags in its text; StripRichText gives the plain characters.
  EXPECT_EQ(c.text, label->text);
  // 1920 / 1280 = 1.5 pixels per unit, so the font size becomes 24 x 1.5 = 36 and the width below
  // 200 x 1.5 = 300.
  EXPECT_FLOAT_EQ(c.fontSize, 36);
  EXPECT_EQ(c.align, DrawCommand::Align::Left);
  EXPECT_TRUE(c.outline);
  EXPECT_FLOAT_EQ(c.w, 300);
  EXPECT_EQ(Text::StripRichText(label->text), "3 / 5");
}

TEST_F(InterfaceTest, TheDisplayListEndsWithTheInterface) {
  Canvas* canvas = MakeCanvas("canvas");
  ImageOn(Box("img", canvas, {0, 0}, {10, 10}), "ui/icon");
  const DisplayList same = BuildDisplayList(nullptr, 1280, 720);
  ASSERT_EQ(same.commands.size(), 1u);
  // The command's x is the centre of the element, not its left edge: the 10 wide image sits in the
  // middle of 1280.
  EXPECT_FLOAT_EQ(same.commands[0].x, 640);
  // A list of another size gets the layout scaled to it.
  const DisplayList half = BuildDisplayList(nullptr, 640, 360);
  ASSERT_EQ(half.commands.size(), 1u);
  EXPECT_FLOAT_EQ(half.commands[0].x, 320);
  EXPECT_FLOAT_EQ(half.commands[0].w, 5);
}

// On the screen the panel spans x 440 to 840 and y 160 to 560, the button x 590 to 690, the label
// x 600 to 680 and the popup x 650 to 850. The points used by the tests are picked from these
// ranges: x 640 misses the popup, and x 685 misses the label but still hits the button.
class RaycastTest : public test::UiTest {
 protected:
  // Three stacked elements in one canvas and one above them in a later canvas.
  void SetUp() override {
    canvas = MakeCanvas("canvas");
    panel = Box("panel", canvas, {0, 0}, {400, 400});
    ImageOn(panel, "panel");
    button = Box("button", panel, {0, 0}, {100, 100});
    // The button gets no image, so it can be hit but adds no draw command of its own.
    button->gameObject()->AddComponent<Button>();
    auto* label = Box("label", button, {0, 0}, {80, 20})->gameObject()->AddComponent<Text>();
    label->text = "OK";
    popup = Box("popup", MakeCanvas("top", RenderMode::ScreenSpaceOverlay, 1), {110, 0}, {200, 200});
    ImageOn(popup, "popup");
  }
  std::vector<std::string> At(Vec2 p) { return NamesOf(EventSystem::current().RaycastAll(p)); }

  Canvas* canvas = nullptr;
  RectTransform *panel = nullptr, *button = nullptr, *popup = nullptr;
};

TEST_F(RaycastTest, EveryElementUnderThePointIsReturnedTopMostFirst) {
  EXPECT_EQ(At({640, 360}), (std::vector<std::string>{"label", "button", "panel"}));
  EXPECT_EQ(At({685, 360}), (std::vector<std::string>{"popup", "button", "panel"}));
  EXPECT_EQ(At({500, 200}), (std::vector<std::string>{"panel"}));
  EXPECT_TRUE(At({100, 100}).empty());
}

// The changes add up. Once the label and then the button stop catching the pointer, hiding the
// popup leaves just the panel at (685, 360).
TEST_F(RaycastTest, ElementsThatDoNotCatchThePointerAreLeftOut) {
  auto* label = GameObject::Find("canvas/panel/button/label");
  label->GetComponent<Text>()->raycastTarget = false;
  EXPECT_EQ(At({640, 360}), (std::vector<std::string>{"button", "panel"}));
  button->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(At({640, 360}), (std::vector<std::string>{"panel"}));
  popup->gameObject()->SetActive(false);
  EXPECT_EQ(At({685, 360}), (std::vector<std::string>{"panel"}));
}

TEST_F(RaycastTest, AMaskCutsWhatLiesOutsideIt) {
  // The panel, and with it the mask, now spans x 610 to 670, while the button inside still reaches
  // 690.
  panel->SetSizeDelta({60, 60});
  panel->gameObject()->AddComponent<RectMask2D>();
  EXPECT_EQ(At({640, 360}), (std::vector<std::string>{"label", "button", "panel"}));
  // The popup belongs to another canvas, so the panel's mask does not cut it.
  EXPECT_EQ(At({685, 360}), (std::vector<std::string>{"popup"}));  // the button pokes out of the mask here
  popup->gameObject()->SetActive(false);
  // Drawing leaves out only what lies wholly outside: move the label off the mask.
  GameObject::Find("canvas/panel/button/label")->GetComponent<RectTransform>()->SetAnchoredPosition({200, 0});
  EXPECT_EQ(SpritesOf(Draw()), (std::vector<std::string>{"panel"}));
}

// A canvas that had nothing to draw must draw as soon as something in it can.
TEST_F(InterfaceTest, ACanvasThatDrewNothingDrawsWhatItGains) {
  // Each change gets a canvas that has just drawn nothing twice, and must leave exactly one image
  // named "art" to draw.
  const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> changes = {
      {"an image added", [this](Canvas& c) { ImageOn(Box("added", &c, {0, 0}, {10, 10}), "art"); }},
      {"a hidden child shown",
       [this](Canvas& c) {
         auto* child = Box("hidden", &c, {0, 0}, {10, 10});
         ImageOn(child, "art");
         child->gameObject()->SetActive(false);
         // Drawing while the child is hidden makes sure that showing it is the change under test,
         // not adding it.
         EXPECT_TRUE(Draw().commands.empty());
         child->gameObject()->SetActive(true);
       }},
      {"an element moved in",
       [this](Canvas& c) {
         auto* elsewhere = MakeCanvas("elsewhere");
         // Disabled so that the child is not drawn from here; it can appear only once it hangs
         // under the canvas under test.
         elsewhere->SetEnabled(false);
         auto* child = Box("moved", elsewhere, {0, 0}, {10, 10});
         ImageOn(child, "art");
         EXPECT_TRUE(Draw().commands.empty());
         child->transform().SetParent(&c.transform());
       }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    auto* canvas = MakeCanvas(std::string("canvas-") + name);
    // An element without a picture: the canvas has a child, but still nothing to draw.
    Box("empty", canvas, {0, 0}, {10, 10});
    EXPECT_TRUE(Draw().commands.empty());
    EXPECT_TRUE(Draw().commands.empty());  // taken as unchanged the second time
    change(*canvas);
    EXPECT_EQ(SpritesOf(Draw()), (std::vector<std::string>{"art"}));
    // Takes this case's image off the screen, since the next case expects an empty list at its
    // start.
    canvas->gameObject()->SetActive(false);
  }
}

// The answer for a pointer that stays put must follow changes made between frames, including
// ones made through plain fields, which nothing reports.
class StillPointerTest : public RaycastTest, public ::testing::WithParamInterface<std::size_t> {
 public:
  struct Case {
    const char* change;
    Vec2 point;
    // A plain function pointer, so the lambdas can capture nothing and reach the scene through the
    // fixture they are given.
    void (*make)(StillPointerTest&);
    std::vector<std::string> after;
  };
  static const std::vector<Case>& Cases() {
    // Built on the first call, so the table is ready when the suite asks for its size before a
    // test body runs. The expected lists follow from the scene's geometry: the 80 x 20 label
    // turned by 90 degrees spans x 630 to 650 and no longer covers x 620.
    static const std::vector<Case> cases = {
        {"an element's Transform moved", {620, 360},
         [](StillPointerTest& t) { t.button->transform().localPosition.x += 300; }, {"panel"}},
        {"an element turned", {620, 360},
         [](StillPointerTest&) { GameObject::Find("canvas/panel/button/label")->transform().localEulerAngles.z = 90; },
         {"button", "panel"}},
        {"a canvas sorted below another", {685, 360},
         [](StillPointerTest& t) { t.popup->transform().parent()->gameObject()->GetComponent<Canvas>()->sortingOrder = -1; },
         {"button", "panel", "popup"}},
        {"a flag that catches the pointer cleared", {620, 360},
         [](StillPointerTest&) { GameObject::Find("canvas/panel/button/label")->GetComponent<Text>()->raycastTarget = false; },
         {"button", "panel"}},
        {"the screen resized", {620, 360},
         [](StillPointerTest&) {
           // At twice the size the centre moves to x 1280 and the panel spans 880 to 1680, so the
           // point that stayed at 620 hits nothing.
           Screen::width = 2 * Screen::kReferenceWidth;
           Screen::height = 2 * Screen::kReferenceHeight;
         },
         {}},
    };
    return cases;
  }
};

TEST_P(StillPointerTest, SeesTheChange) {
  const Case& c = Cases()[GetParam()];
  SCOPED_TRACE(c.change);
  const std::vector<std::string> before = At(c.point);
  // Guards the case itself: if both answers were equal, the last check would pass without the
  // change being noticed.
  ASSERT_NE(before, c.after);
  EXPECT_EQ(At(c.point), before);  // asked again with nothing changed
  c.make(*this);
  EXPECT_EQ(At(c.point), c.after);
}

// The parameter is an index into the table, with the end left out, so each row runs as a test with
// a fresh scene.
INSTANTIATE_TEST_SUITE_P(Changes, StillPointerTest, ::testing::Range<std::size_t>(0, StillPointerTest::Cases().size()));

}  // namespace
}  // namespace engine
