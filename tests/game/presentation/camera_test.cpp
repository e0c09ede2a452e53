/*
 * Checks the camera arithmetic first as plain values, then through components driven by fed mouse,
 * wheel and touch input. The rule tests need no runtime and fix the numbers for fitting, zooming,
 * panning and sliding. The component tests reuse that arithmetic: input is fed, a frame is ticked
 * so that it is read, and the camera's size or position is compared. Screen size has to be set
 * before the camera objects are built, since the fit depends on the aspect ratio.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/presentation/camera_fitter.h"
#include "game/presentation/camera_rules.h"
#include "game/presentation/camera_slide_controller.h"
#include "game/presentation/tween_animator.h"

namespace game {
namespace {

// The orthographic size is half the visible height. Portrait takes half the units, 12.5 / 2 =
// 6.25; Landscape also divides by the aspect, 12.5 / 2 / (16 / 9) = 3.516. The last case, 5.625,
// is the size the fitter tests start from.
TEST(CameraRules, FitsTheUnitsToTheConstrainedDimension) {
  EXPECT_FLOAT_EQ(FitOrthographicSize(12.5f, Constraint::Portrait, 16.f / 9), 6.25f);
  EXPECT_NEAR(FitOrthographicSize(12.5f, Constraint::Landscape, 16.f / 9), 3.516f, 0.0005f);
  EXPECT_NEAR(FitOrthographicSize(20, Constraint::Landscape, 16.f / 9), 5.625f, 1e-5f);
}

TEST(CameraRules, PinchZoomNeedsFastFingersAndARealSpread) {
  // 4 is the fitted size, and the result stays between half of it and the whole: 3.95 + 0.1 ends
  // at 4, 2.05 - 0.1 at 2. A pinch moves the size by a fixed 0.1 however large the spread is.
  const CameraZoom zoom{4};
  struct Case {
    std::string name;
    float size, touchDelta, speed0, speed1, expected;
  };
  const std::vector<Case> cases = {
      {"spreading zooms in", 3, 2, 50, 50, 2.9f},
      {"closing zooms out", 3, -2, 50, 50, 3.1f},
      {"a 0.4 pixel spread zooms out", 3, 0.4f, 50, 50, 3.1f},
      {"a 0.6 pixel spread zooms in", 3, 0.6f, 50, 50, 2.9f},
      {"one finger too slow", 3, 5, 50, 0.9f, 3},
      {"exactly the minimum speed is too slow", 3, 5, 1, 50, 3},
      {"never out beyond the fitted size", 3.95f, -2, 50, 50, 4},
      {"never in beyond half of it", 2.05f, 2, 50, 50, 2},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(zoom.Pinch(c.size, c.touchDelta, c.speed0, c.speed1), c.expected, 1e-5f) << c.name;
  // The wheel is proportional, unlike the pinch: 0.1 on the axis takes off 0.5.
  EXPECT_FLOAT_EQ(zoom.Wheel(4, 0.1f), 3.5f);
  // A size has to be about 0.05 below the fitted one to count as zoomed in, so a tiny remainder
  // does not.
  EXPECT_TRUE(zoom.ZoomedIn(3.95f));
  EXPECT_FALSE(zoom.ZoomedIn(3.96f));
}

TEST(CameraRules, PanLimitsComeFromTheBackground) {
  // Half the view is 5 high and 5 * 2 = 10 wide, half the background 10 and 15. The centre may
  // therefore move 15 - 10 = 5 sideways and 10 - 5 = 5 up or down.
  const CameraBounds b = CameraBounds::For(5, 2, 30, 20);
  EXPECT_FLOAT_EQ(b.left, -5);
  EXPECT_FLOAT_EQ(b.right, 5);
  EXPECT_FLOAT_EQ(b.bottom, -5);
  EXPECT_FLOAT_EQ(b.top, 5);
  EXPECT_FLOAT_EQ(b.ClampX(7), 5);
  EXPECT_FLOAT_EQ(b.ClampX(-9), -5);
  // A view wider than the background stays centred on it.
  EXPECT_FLOAT_EQ(CameraBounds::For(5, 2, 8, 20).ClampX(3), 0);
}

TEST(CameraRules, TheMapSlideCoastsToAStopInsideTheMap) {
  // Here 3 is the map limit: the last drag would lead from -2 to -7 and is held at -3. Coasting
  // moves a little further along the velocity and halves it, so the slide dies out.
  CameraSlide slide{1, 0.5f, 3};
  EXPECT_FLOAT_EQ(slide.Drag(0, 2), -2);  // the camera moves against the finger
  EXPECT_FLOAT_EQ(slide.scrollVelocity, -2);
  EXPECT_FLOAT_EQ(slide.Coast(-2), -2.02f);
  EXPECT_FLOAT_EQ(slide.scrollVelocity, -1);
  EXPECT_FLOAT_EQ(slide.Drag(-2, 5), -3);  // clamped to the map
  // A quarter second at speed 2 covers half of the way from 0 to 10. Another full second would
  // overshoot, and the glide ends exactly on its target.
  CameraGlide glide{0, 10, 2};
  EXPECT_FLOAT_EQ(glide.Step(0.25f), 5);
  EXPECT_FLOAT_EQ(glide.Step(1), 10);
  EXPECT_TRUE(glide.Done());
}

// A level camera at 1280 x 720 over a 30 x 20 background, fitted to 20 units across.
class CameraFitterTest : public ::testing::Test {
 protected:
  CameraFitterTest() {
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    // The fitter's fields are set while the batch is open. The fit must be done by the time it
    // closes, because the first test reads the size before any tick.
    engine::CreationBatch batch;
    auto* background = engine::CreateGameObject("Background")->AddComponent<engine::SpriteRenderer>();
    background->size = {30, 20};
    auto* object = engine::CreateGameObject("Camera");
    object->transform().localPosition = {0, 0, -10};
    camera = object->AddComponent<engine::Camera>();
    recentre = object->AddComponent<TweenAnimator>();
    TweenData home;
    home.move = true;
    // Repeats the camera's own z of -10, so recentring leaves its depth alone.
    home.position = {0, 0, -10};
    home.duration = 0.25f;
    recentre->data = {home};
    fitter = object->AddComponent<CameraFitter>();
    fitter->UnitsSize = 20;
    fitter->constraint = Constraint::Landscape;
    fitter->bgSprite = background;
    fitter->animator = recentre;
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Tick(1.f / 60);
  }
  float X() const { return camera->transform().position().x; }
  // Press, move and release each get their own frame. The pointer is placed before the button goes
  // down, so the drag starts at `from` and not wherever the pointer was last.
  void RightDrag(engine::Vec2 from, engine::Vec2 to) {
    engine::Input::state().FeedMouseMove(from);
    engine::Input::FeedMouseButton(CameraFitter::kPanButton, true);
    Tick();
    engine::Input::state().FeedMouseMove(to);
    Tick();
    engine::Input::FeedMouseButton(CameraFitter::kPanButton, false);
    Tick();
  }

  engine::Runtime runtime;
  engine::Camera* camera = nullptr;
  TweenAnimator* recentre = nullptr;
  CameraFitter* fitter = nullptr;
};

TEST_F(CameraFitterTest, WheelZoomsInAndARightDragPansInsideTheBackground) {
  EXPECT_NEAR(camera->orthographicSize, 5.625f, 1e-5f);
  // There would be room to pan, 15 - 10 = 5 units on either side, so it is the zoom state and not
  // the clamp that keeps X at 0.
  RightDrag({640, 360}, {540, 360});
  EXPECT_FLOAT_EQ(X(), 0) << "no panning while fully zoomed out";

  // 0.5 on the axis takes off 2.5: 5.625 - 2.5 = 3.125, still above the lower limit of 2.8125.
  engine::Input::FeedScroll({0, 5});  // five notches: 0.5 on the wheel axis
  Tick();
  EXPECT_NEAR(camera->orthographicSize, 3.125f, 1e-5f);
  EXPECT_TRUE(fitter->zoomedIn);

  RightDrag({640, 360}, {540, 360});
  // 720 / 6.25 = 115.2 pixels per unit, so 100 pixels to the left move the camera about 0.868
  // units to the right.
  const float pixelsPerUnit = 720 / (2 * 3.125f);
  EXPECT_NEAR(X(), 100 / pixelsPerUnit, 1e-3f) << "the grabbed point stays under the pointer";
  // 4640 pixels would be some 40 units; the bound stops the camera at about 9.44.
  RightDrag({640, 360}, {-4000, 360});
  EXPECT_NEAR(X(), fitter->rightBound, 1e-4f);
  EXPECT_NEAR(fitter->rightBound, 15 - 3.125f * 16 / 9, 1e-4f);

  // Adding 5 would give 8.125, which is capped at the fitted size. Reaching it starts the move
  // home, and 30 frames are twice its 0.25 s.
  engine::Input::FeedScroll({0, -10});
  Tick();
  EXPECT_NEAR(camera->orthographicSize, 5.625f, 1e-5f);
  EXPECT_FALSE(fitter->zoomedIn);
  EXPECT_TRUE(recentre->IsObjectTweening());
  Tick(30);
  EXPECT_NEAR(X(), 0, 1e-4f);
}

TEST_F(CameraFitterTest, FastSpreadingFingersZoomInStepByStep) {
  engine::Input::FeedTouch(0, {600, 360}, engine::TouchPhase::Began);
  engine::Input::FeedTouch(1, {680, 360}, engine::TouchPhase::Began);
  Tick();
  // Both fingers move 10 pixels apart per frame, a spread of 20, yet each frame takes off one step
  // of 0.1.
  for (int i = 1; i <= 3; ++i) {
    engine::Input::FeedTouch(0, {600.f - 10 * i, 360}, engine::TouchPhase::Moved);
    engine::Input::FeedTouch(1, {680.f + 10 * i, 360}, engine::TouchPhase::Moved);
    Tick();
  }
  EXPECT_NEAR(camera->orthographicSize, 5.625f - 0.3f, 1e-4f);
  EXPECT_NEAR(fitter->touchDelta, 20, 1e-3f);

  fitter->zoomingAllowed = false;
  engine::Input::FeedTouch(0, {500, 360}, engine::TouchPhase::Moved);
  Tick();
  EXPECT_NEAR(camera->orthographicSize, 5.625f - 0.3f, 1e-4f);
}

TEST(CameraSlideControllerTest, AGlideToALevelStopsWhenThePlayerTouches) {
  engine::Runtime runtime;
  engine::Screen::width = 1280;
  engine::Screen::height = 720;
  CameraSlideController* slide = nullptr;
  {
    engine::CreationBatch batch;
    auto* object = engine::CreateGameObject("MapCamera");
    object->AddComponent<engine::Camera>()->orthographicSize = 5;
    slide = object->AddComponent<CameraSlideController>();
    slide->maxXPos = 30;
    slide->cameraMovementSpeed = 1;
    slide->inertiaResistance = 0;
  }
  // The limit is the map edge less half the view width, 30 - 8.89 = 21.11, so the target at 12
  // lies within reach.
  EXPECT_NEAR(slide->clamp, 30 - 5 * 16.f / 9, 1e-4f);
  slide->StartRoutine(slide->MoveCameraTowardsObj({12, 0, 0}));
  // Half a second at speed 1 is half the way, 6 of 12.
  for (int i = 0; i < 30; ++i) runtime.Tick(1.f / 60);
  const float halfway = slide->transform().position().x;
  EXPECT_NEAR(halfway, 6, 0.25f);

  engine::Input::FeedTouch(0, {640, 360}, engine::TouchPhase::Began);
  // An uninterrupted glide would arrive at 12 in these frames; staying near `halfway` shows that
  // the touch ended it.
  for (int i = 0; i < 30; ++i) runtime.Tick(1.f / 60);
  EXPECT_NEAR(slide->transform().position().x, halfway, 0.25f);
}

}  // namespace
}  // namespace game
