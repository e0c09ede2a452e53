/*
 * Checks a station's build menu at two levels: the placement arithmetic on its own, and a live
 * menu laid out on a canvas. The placement tests call MenuPlacement::Place and KeepBoxInside with
 * plain numbers, taking the station as the origin, so they need no scene. The layout fixture
 * builds a camera, a canvas and buttons, and its checks read the size and position that Appear
 * works out from the buttons still active. No frame runs in the layout tests, so Appear has to
 * finish the layout before it returns.
 */
#include "game/world/selection_menu.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/presentation/tween_animator.h"
#include "game/world/menu_placement.h"

namespace game {
namespace {

TEST(SelectionMenuTest, AppearsFromNothingAndHidesForATrackChoice) {
  engine::Runtime runtime;
  auto* go = engine::CreateGameObject("Menu");
  auto* menu = go->AddComponent<SelectionMenu>();
  menu->animator = go->AddComponent<TweenAnimator>();
  TweenData grow;
  grow.changeScale = true;
  // A target other than 1 shows that the menu grows to the tween's own scale and not just back to
  // normal size.
  grow.scale = {1.2f, 1.2f, 1};
  grow.duration = 0.3f;
  menu->animator->data = {grow};

  menu->Appear();
  EXPECT_EQ(go->transform().localScale, (engine::Vec3{0, 0, 0}));
  // Five steps of 0.1 s make 0.5 s, past the tween's 0.3 s, so the scale has settled on its
  // target.
  for (int i = 0; i < 5; ++i) runtime.Tick(0.1f);
  EXPECT_FLOAT_EQ(go->transform().localScale.x, 1.2f);

  menu->TrackBuildSelected();
  EXPECT_FALSE(go->activeSelf());
}

TEST(MenuPlacementTest, BesideTheStationAndInsideTheView) {
  struct Case {
    const char* what;
    engine::Vec2 viewMin, viewMax;
    engine::Vec2 centre;
  };
  // A 100 x 200 menu beside a station 120 wide on each side; gap 16, margin 12.
  const Case cases[] = {
      {"room on the right", {-1000, -500}, {1000, 500}, {186, 0}},
      {"screen edge on the right", {-1000, -500}, {200, 500}, {-186, 0}},
      {"top of the screen just above", {-1000, -500}, {1000, 100}, {186, -12}},
      {"bottom of the screen just below", {-1000, -80}, {1000, 500}, {186, 32}},
      {"no room on either side: the roomier one, pushed inside", {-230, -500}, {220, 500}, {-168, 0}},
  };
  for (const Case& c : cases) {
    // With the menu's half width of 50, the right side gives 120 + 16 + 50 = 186. A view ending at
    // 200 allows only 200 - 12 = 188, less than the 236 reached there, so the menu flips to -186.
    // Vertically, a top at 100 gives 100 - 12 - 100 = -12. In the last case the left has 230
    // against 220, and -230 + 12 + 50 = -168 pulls the menu partly over the station.
    const engine::Vec2 at = MenuPlacement{}.Place(120, {100, 200}, c.viewMin, c.viewMax);
    EXPECT_NEAR(at.x, c.centre.x, 1e-3) << c.what;
    EXPECT_NEAR(at.y, c.centre.y, 1e-3) << c.what;
  }
}

TEST(MenuPlacementTest, ABoxPastAnEdgeMovesBackInsideByTheLeastDistance) {
  const engine::Vec2 viewMin{-500, -300}, viewMax{500, 300};
  struct Case {
    engine::Vec2 centre, kept;
  };
  // A 270 x 160 box (a confirm arrow with its cost sign), 24 units kept from each edge.
  for (const Case& c : {Case{{0, 150}, {0, 150}}, Case{{0, 250}, {0, 196}}, Case{{480, -290}, {341, -196}}}) {
    // The centre may go no further than 500 - 24 - 135 = 341 across and 300 - 24 - 80 = 196 up or
    // down. A box already within these limits stays where it is, and each axis is limited by
    // itself.
    const engine::Vec2 kept = KeepBoxInside(c.centre, {270, 160}, viewMin, viewMax, 24);
    EXPECT_FLOAT_EQ(kept.x, c.kept.x);
    EXPECT_FLOAT_EQ(kept.y, c.kept.y);
  }
}

// A menu of two 110-wide buttons on a station canvas in the view's top-right corner.
class MenuLayoutTest : public ::testing::Test {
 protected:
  MenuLayoutTest() {
    // The view's half width follows from the screen's shape, 5 * 1280 / 720 = 8.89, so the limits
    // checked below hold only for this size.
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    auto* cameraObject = engine::CreateGameObject("Camera");
    cameraObject->transform().localPosition = {0, 0, -10};
    cameraObject->AddComponent<engine::Camera>()->orthographicSize = 5;  // the view: x within ±8.9, y within ±5
    canvas = engine::CreateGameObject("Canvas");
    canvas->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 300});
    canvas->transform().localPosition = {8, 4, 0};
    // One canvas unit is 0.01 world units, so a 110-wide button covers 1.1 of them.
    canvas->transform().localScale = {0.01f, 0.01f, 1};
    auto* menuObject = engine::CreateGameObject("Menu", &canvas->transform());
    panel = menuObject->AddComponent<engine::RectTransform>();
    panel->SetSizeDelta({270, 230});
    menu = menuObject->AddComponent<SelectionMenu>();
    for (const char* name : {"StationButton", "RailButton"}) {
      auto* button = engine::CreateGameObject(name, &menuObject->transform());
      button->AddComponent<engine::RectTransform>()->SetSizeDelta({110, 110});
      button->AddComponent<engine::Button>();
      buttons.push_back(button);
    }
  }

  engine::Runtime runtime;
  engine::GameObject* canvas = nullptr;
  engine::RectTransform* panel = nullptr;
  SelectionMenu* menu = nullptr;
  std::vector<engine::GameObject*> buttons;
};

TEST_F(MenuLayoutTest, ShowsOnlyItsButtonsBesideTheStationAndInsideTheScreen) {
  buttons[0]->SetActive(false);  // the station stands built: only the rail button is left
  menu->Appear();
  EXPECT_FLOAT_EQ(panel->sizeDelta().x, 150) << "one button and its padding, no empty half";
  EXPECT_FLOAT_EQ(buttons[1]->GetComponent<engine::RectTransform>()->anchoredPosition().x, 0);

  // In world units: left of the station (no room on its right), below the top edge.
  const engine::Vec2 at = panel->anchoredPosition();
  // The panel's position counts in canvas units from the canvas centre at (8, 4); 75 and 115 are
  // half its width and height. On the right it would reach 8 + 1.2 + 1.5 = 10.7, far past 8.9, and
  // level with the station its top would be at 5.15, so it must move both left and down.
  const float left = 8 + (at.x - 75) * 0.01f, right = 8 + (at.x + 75) * 0.01f;
  const float top = 4 + (at.y + 115) * 0.01f, bottom = 4 + (at.y - 115) * 0.01f;
  EXPECT_LE(right, 8 - 1.2f) << "clear of the station";
  EXPECT_LE(top, 5.f) << "inside the top edge";
  EXPECT_GE(bottom, -5.f);
  EXPECT_GE(left, -8.9f);
}

TEST_F(MenuLayoutTest, AMenuWithoutButtonsHasNothingToOffer) {
  EXPECT_TRUE(menu->HasChoices());
  for (auto* button : buttons) button->SetActive(false);
  EXPECT_FALSE(menu->HasChoices());
}

}  // namespace
}  // namespace game
