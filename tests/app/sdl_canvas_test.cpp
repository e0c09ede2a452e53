/*
 * Draws small display lists through SdlCanvas onto an in-memory surface and reads the pixels back,
 * so no window is involved. The fixture's list and output differ in shape, which forces the canvas
 * to scale, centre and clip. The letterbox arithmetic is then checked alone, including the way
 * back from output to list coordinates.
 */
#include "app/lib/sdl_canvas.h"

#include <gtest/gtest.h>

#include "tests/app/sdl_test_pixels.h"

namespace {

using engine::Color32;
using engine::DrawCommand;

// A wide 100x50 list in a square 200x200 output: twice the size, with bars above and below.
class CanvasLetterboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(surface);
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer);
    list.width = 100;
    list.height = 50;
    list.clear = {0, 1, 0, 1};
  }

  // The canvas is gone before the flush, so its letterbox is copied out first. SDL may queue draw
  // calls, and without the flush the surface could still lack them when it is read.
  app_test::Pixels Draw() {
    {
      app::SdlCanvas canvas(renderer.get(), app::CanvasOptions{});
      canvas.Draw(list);
      letterbox = canvas.letterbox();
    }
    SDL_RenderFlush(renderer.get());
    return app_test::Pixels::Of(surface.get());
  }

  static DrawCommand RedRect(float x, float y, float w, float h) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::Rect;
    command.x = x, command.y = y, command.w = w, command.h = h;
    command.color = {1, 0, 0, 1};
    return command;
  }

  // Declared before the renderer so that it is destroyed after it: the software renderer draws
  // into this surface.
  app::SurfacePtr surface;
  app::RendererPtr renderer;
  engine::DisplayList list;
  app::Letterbox letterbox;
};

// The scale is min(200/100, 200/50) = 2 and the bars are (200 - 50 * 2) / 2 = 50 high. The centre
// (50, 25) lands on (100, 100), and 10 units become 20 pixels, 90 to 109.
TEST_F(CanvasLetterboxTest, ScalesTheListToFitAndCentresIt) {
  list.commands.push_back(RedRect(50, 25, 10, 10));
  const auto pixels = Draw();
  EXPECT_FLOAT_EQ(letterbox.scale, 2);
  EXPECT_FLOAT_EQ(letterbox.offsetY, 50);

  const auto red = pixels.Find(app_test::NearTo({255, 0, 0, 255}));
  EXPECT_EQ(red.minX, 90);
  EXPECT_EQ(red.maxX, 109);
  EXPECT_EQ(red.minY, 90);
  EXPECT_EQ(red.maxY, 109);
  EXPECT_EQ(Color32(pixels.At(100, 20)), (Color32{0, 0, 0, 255}));    // bar
  EXPECT_EQ(Color32(pixels.At(100, 60)), (Color32{0, 255, 0, 255}));  // the list's clear colour
}

// Centred on the list's top edge, the rect reaches from y -20 to 20, which is 10 to 90 in the
// output. The part above 50 would lie in the bar and must be cut off.
TEST_F(CanvasLetterboxTest, NothingSpillsIntoTheBars) {
  list.commands.push_back(RedRect(50, 0, 10, 40));
  const auto pixels = Draw();
  const auto red = pixels.Find(app_test::NearTo({255, 0, 0, 255}));
  EXPECT_EQ(red.minY, 50);
  EXPECT_EQ(red.maxY, 89);
}

TEST(LetterboxTest, MapsBothWaysWithBarsOnTheSidesThatDoNotFit) {
  const auto tall = app::Letterbox::Fit(1280, 720, 1000, 1000);  // bars above and below
  EXPECT_FLOAT_EQ(tall.offsetX, 0);
  EXPECT_FLOAT_EQ(tall.offsetY, (1000 - 720 * tall.scale) / 2);
  // Height is the tighter fit here: 1000/720 is about 1.39 against 2560/1280 = 2, leaving about
  // 391 pixels on either side.
  const auto wide = app::Letterbox::Fit(1280, 720, 2560, 1000);  // bars left and right
  EXPECT_FLOAT_EQ(wide.scale, 1000.f / 720);
  EXPECT_GT(wide.offsetX, 0);
  const engine::Vec2 back = wide.ToLogical(wide.ToOutput({640, 100}));
  EXPECT_NEAR(back.x, 640, 1e-3);
  EXPECT_NEAR(back.y, 100, 1e-3);
  // A window shrunk to nothing draws nothing rather than dividing by zero.
  EXPECT_FLOAT_EQ(app::Letterbox::Fit(1280, 720, 0, 0).scale, 1);
}

}  // namespace
