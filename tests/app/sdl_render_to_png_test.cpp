/*
 * Renders display lists to PNG files through RenderToPng and checks which pixels each kind of
 * command colours: rects, sprites from SVG or PNG art, partial fills and polylines. Most tests
 * place a few commands on the blue 100x100 list of the fixture, render once, and measure the
 * extent and pixel count of a colour. The rest cover bad input: numbers that are not finite, art
 * that cannot be used, a list without area and a path that cannot be written.
 */
#include "app/lib/sdl_render_to_png.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/app/sdl_render_fixture.h"

namespace {

using namespace app_test;

// Red spans 30 ± 10 by 40 ± 5, so 20 to 39 and 35 to 44, 200 pixels in all. The green rect has the
// same size, but its quarter turn swaps width and height about (70, 50), giving 65 to 74 by 40 to
// 59.
TEST_F(RenderToPngTest, RectsLandWhereTheyShouldAndTurnAboutTheirCentre) {
  list.commands.push_back(Rect(30, 40, 20, 10));
  DrawCommand turned = Rect(70, 50, 20, 10, kGreen);
  turned.rotation = 90;
  list.commands.push_back(turned);
  const Pixels pixels = Render();
  ASSERT_TRUE(pixels.ok());
  EXPECT_EQ(pixels.width(), 100);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "drawing to a file must not need a display";

  const auto red = pixels.Find(NearTo(kRed));
  ExpectRegion(red, {20, 35, 39, 44});
  EXPECT_NEAR(red.count, 200, 10);
  ExpectRegion(pixels.Find(NearTo(kGreen)), {65, 40, 74, 59});
  EXPECT_EQ(Color32(pixels.At(5, 5)), kBackground);
}

// Alpha 128/255 is just over a half: red gives 255 * 0.502 = 128 and the blue below keeps 127.
TEST_F(RenderToPngTest, TranslucentRectBlendsOverWhatIsBelow) {
  list.commands.push_back(Rect(50, 50, 20, 20, {255, 0, 0, 128}));
  const Pixels pixels = Render();
  ASSERT_TRUE(pixels.ok());
  EXPECT_TRUE(app_test::Near(pixels.At(50, 50), {128, 0, 127, 255}, 3));
}

// One partial fill with its expected outcome. The count is needed beside the box because different
// shapes can share a box; when it is 0 the box is not checked.
struct FillCase {
  const char* name;
  DrawCommand::Fill fill;
  float amount;
  Box box;  // of the 40x40 quad spanning 30..69 on both axes
  int count;
};

// Crosses each fill case with both drawable kinds, so rects and sprites are held to the same
// shapes.
class FillTest : public RenderToPngTest,
                 public ::testing::WithParamInterface<std::tuple<FillCase, DrawCommand::Kind>> {};

TEST_P(FillTest, ShowsOnlyTheFilledShare) {
  const auto& [fill, kind] = GetParam();
  WriteArt("tests/green.svg", SquareSvg("#00ff00"));
  DrawCommand command =
      kind == DrawCommand::Kind::Sprite ? Sprite("tests/green", 50, 50, 40, 40) : Rect(50, 50, 40, 40, kGreen);
  command.fill = fill.fill;
  command.fillAmount = fill.amount;
  list.commands.push_back(command);
  const Pixels pixels = Render();
  ASSERT_TRUE(pixels.ok());

  const auto green = pixels.Find(NearTo(kGreen, 40));
  // The slack grows with the area, 8 + 800/50 = 24 pixels for a half fill, to allow for smoothed
  // sprite edges and slanted radial cuts.
  EXPECT_NEAR(green.count, fill.count, 8 + fill.count / 50);
  if (fill.count > 0) ExpectRegion(green, fill.box);
}

// Vertical fills rise from the bottom, and radial ones start at twelve o'clock and run clockwise.
// An eighth is the triangle up to the corner, 20 * 20 / 2 = 200 pixels, with the same box as the
// quarter's 400. Amounts above 1 count as full.
const FillCase kFillCases[] = {
    {"HorizontalHalfIsTheLeftHalf", DrawCommand::Fill::Horizontal, 0.5f, {30, 30, 49, 69}, 800},
    {"VerticalHalfIsTheBottomHalf", DrawCommand::Fill::Vertical, 0.5f, {30, 50, 69, 69}, 800},
    {"RadialQuarterIsTheUpperRightQuadrant", DrawCommand::Fill::Radial360, 0.25f, {50, 30, 69, 49}, 400},
    {"RadialEighthStopsAtTheCorner", DrawCommand::Fill::Radial360, 0.125f, {50, 30, 69, 49}, 200},
    {"RadialHalfIsTheRightHalf", DrawCommand::Fill::Radial360, 0.5f, {50, 30, 69, 69}, 800},
    {"RadialThreeQuartersLeavesTheUpperLeft", DrawCommand::Fill::Radial360, 0.75f, {30, 30, 69, 69}, 1200},
    {"NothingAtZero", DrawCommand::Fill::Horizontal, 0.f, {}, 0},
    {"WholeAboveOne", DrawCommand::Fill::Vertical, 1.5f, {30, 30, 69, 69}, 1600},
};

INSTANTIATE_TEST_SUITE_P(, FillTest,
                         ::testing::Combine(::testing::ValuesIn(kFillCases),
                                            ::testing::Values(DrawCommand::Kind::Rect, DrawCommand::Kind::Sprite)),
                         [](const auto& info) {
                           // The kind is part of the name because each fill case runs twice and
                           // test names must be unique.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == DrawCommand::Kind::Sprite ? "Sprite" : "Rect");
                         });

// The second quad stretches square art to 60x20. Together they span x 20 to 79 and y 5 to 89, with
// a gap from 45 to 69 where the background must show.
TEST_F(RenderToPngTest, SvgSpriteCoversItsQuadEvenWhenStretched) {
  WriteArt("tests/green.svg", SquareSvg("#00ff00"));
  list.commands.push_back(Sprite("tests/green", 50, 25, 40, 40));
  list.commands.push_back(Sprite("tests/green", 50, 80, 60, 20));
  const Pixels pixels = Render();
  ASSERT_TRUE(pixels.ok());

  const auto green = pixels.Find(NearTo(kGreen, 40));
  EXPECT_NEAR(green.count, 1600 + 1200, 60);
  ExpectRegion(green, {20, 5, 79, 89});
  EXPECT_EQ(Color32(pixels.At(50, 60)), kBackground);
}

// White art multiplied by the colour turns pure red, then half alpha mixes it evenly with the blue
// background.
TEST_F(RenderToPngTest, SpriteIsTintedAndFadedByItsColour) {
  WriteArt("tests/white.svg", SquareSvg("#ffffff"));
  DrawCommand sprite = Sprite("tests/white", 50, 50, 40, 40);
  sprite.color = {1, 0, 0, 0.5f};
  list.commands.push_back(sprite);
  const Pixels pixels = Render();
  ASSERT_TRUE(pixels.ok());
  EXPECT_TRUE(app_test::Near(pixels.At(50, 50), {128, 0, 127, 255}, 4));
}

TEST_F(RenderToPngTest, SpriteTurnsClockwiseAboutItsCentre) {
  // Left half red, right half green; a quarter turn clockwise puts red on top.
  WriteArt("tests/halves.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                               R"(<rect width="5" height="10" fill="#ff0000"/>)"
                               R"(<rect x="5" width="5" height="10" fill="#00ff00"/></svg>)");
  DrawCommand sprite = Sprite("tests/halves", 50, 50, 40, 40);
  sprite.rotation = 90;
  list.commands.push_back(sprite);
  const Pixels pixels = Render();
  ASSERT_TRUE(pixels.ok());
  ExpectRegion(pixels.Find(NearTo(kRed, 40)), {30, 30, 69, 49});
  ExpectRegion(pixels.Find(NearTo(kGreen, 40)), {30, 50, 69, 69});
}

// The order shows only in the turned sprite. Mirroring first puts green on the left, and a
// clockwise quarter turn carries the left side to the top. Turning first would put red on top, and
// a left-right mirror would leave it there.
TEST_F(RenderToPngTest, FlippedSpriteIsMirroredBeforeItTurns) {
  WriteArt("tests/halves.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                               R"(<rect width="5" height="10" fill="#ff0000"/>)"
                               R"(<rect x="5" width="5" height="10" fill="#00ff00"/></svg>)");
  // Wide enough for three 40-pixel quads side by side, centred at 50, 150 and 250.
  list.width = 300;
  DrawCommand flipped = Sprite("tests/halves", 50, 50, 40, 40);
  flipped.flipX = true;
  DrawCommand turned = flipped;
  turned.x = 150;
  turned.rotation = 90;
  // A negative width, as a mirrored transform gives, mirrors the same way.
  DrawCommand negative = Sprite("tests/halves", 250, 50, -40, 40);
  list.commands = {flipped, turned, negative};
  const Pixels pixels = Render();
  ASSERT_TRUE(pixels.ok());

  struct Probe {
    int x, y;
    Color32 color;
  };
  for (const Probe& probe : {Probe{40, 50, kGreen}, Probe{60, 50, kRed},     // mirrored
                             Probe{150, 40, kGreen}, Probe{150, 60, kRed},   // mirrored, then a quarter turn
                             Probe{240, 50, kGreen}, Probe{260, 50, kRed}})  // negative width
    EXPECT_TRUE(app_test::Near(pixels.At(probe.x, probe.y), probe.color, 40)) << probe.x << "," << probe.y;
}

// Each bad value goes in turn into a position, a size, a rotation, a font size and a line's
// points. All these commands pile up in one list and are rendered together, so a single stray
// pixel from any of them fails the test.
TEST_F(RenderToPngTest, BrokenNumbersDrawNothingAndDoNotCrash) {
  WriteArt("tests/green.svg", SquareSvg("#00ff00"));
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    list.commands.push_back(Rect(bad, 50, 20, 20));
    list.commands.push_back(Rect(50, 50, bad, 20));
    list.commands.push_back(Sprite("tests/green", 50, bad, 20, 20));
    DrawCommand turned = Sprite("tests/green", 50, 50, 20, 20);
    turned.rotation = bad;
    list.commands.push_back(turned);
    DrawCommand text = Quad(DrawCommand::Kind::Text, 50, 50, 80, 20);
    text.text = "7";
    text.fontSize = bad;
    list.commands.push_back(text);
    DrawCommand line = Quad(DrawCommand::Kind::Polyline, 0, 0, 0, 0);
    line.points = {{bad, 10}, {10, bad}};
    list.commands.push_back(line);
  }
  // A finite but empty quad must leave no trace either, not even a thin line.
  list.commands.push_back(Rect(50, 50, 0, 20));
  const Pixels pixels = Render();
  ASSERT_TRUE(pixels.ok());
  // Counts whatever differs from the background instead of looking for one colour, since sprites,
  // text and placeholders would each leave a different one.
  EXPECT_EQ(pixels.Find([](Color32 c) { return !(c == kBackground); }).count, 0);
}

// Only a PNG exists under this name, and its 8x8 pixels are stretched over the 20x20 quad, 40 to
// 59 on both axes.
TEST_F(RenderToPngTest, PngArtIsUsedWhenThereIsNoSvg) {
  app::SurfacePtr art(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
  ASSERT_TRUE(art);
  SDL_FillRect(art.get(), nullptr, SDL_MapRGBA(art->format, 0, 255, 0, 255));
  ASSERT_EQ(IMG_SavePNG(art.get(), (artDir() / "tests/dot.png").string().c_str()), 0);
  list.commands.push_back(Sprite("tests/dot", 50, 50, 20, 20));
  const Pixels pixels = Render();
  ASSERT_TRUE(pixels.ok());
  ExpectRegion(pixels.Find(NearTo(kGreen, 40)), {40, 40, 59, 59});
}

// Four commands yield three warnings: the missing name is used twice but reported once, while the
// unreadable SVG and the name that leads out of the art folder add one each. All four still get a
// magenta outline.
TEST_F(RenderToPngTest, MissingSpriteDrawsAPlaceholderAndIsReportedOnce) {
  std::vector<std::string> warnings;
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
  });
  WriteArt("tests/broken.svg", "this is not an svg");
  list.commands.push_back(Sprite("stations/nowhere", 30, 30, 30, 30));
  list.commands.push_back(Sprite("stations/nowhere", 70, 70, 30, 30));
  list.commands.push_back(Sprite("tests/broken", 30, 70, 20, 20));
  list.commands.push_back(Sprite("../outside", 70, 30, 20, 20));
  const Pixels pixels = Render();
  // The sink refers to the local warnings vector, so it is removed before an ASSERT can leave the
  // test early.
  engine::Log::ResetSink();
  ASSERT_TRUE(pixels.ok());

  // The outline is drawn along the quad's edge.
  EXPECT_TRUE(app_test::Near(pixels.At(30, 16), kMagenta));
  // The quad is 70 ± 15, so column 84 is its last one; the other probes sit one pixel inside a top
  // edge.
  EXPECT_TRUE(app_test::Near(pixels.At(84, 70), kMagenta));
  EXPECT_TRUE(app_test::Near(pixels.At(30, 61), kMagenta));
  EXPECT_TRUE(app_test::Near(pixels.At(70, 21), kMagenta));
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("stations/nowhere"), std::string::npos);
}

// Half the thickness, 3 pixels, lies on either side of the path, giving y from 17 and x up to 82.
// The ends are cut flat at the end points, so red starts at x 20 and stops at y 79.
TEST_F(RenderToPngTest, PolylineFollowsItsPointsWithItsThickness) {
  DrawCommand line;
  line.kind = DrawCommand::Kind::Polyline;
  line.color = kRed.ToColor();
  line.points = {{20, 20}, {80, 20}, {80, 80}};
  line.thickness = 6;
  list.commands.push_back(line);
  const Pixels pixels = Render();
  ASSERT_TRUE(pixels.ok());

  const auto red = pixels.Find(NearTo(kRed));
  ExpectRegion(red, {20, 17, 82, 79});
  EXPECT_NEAR(red.count, 60 * 6 + 60 * 6, 30);
  // Neither straight stroke reaches this pixel: the first ends at x 79 and the second begins at y
  // 20. Its middle is about 2.1 from the bend, within the radius of 3.
  EXPECT_TRUE(app_test::Near(pixels.At(81, 18), kRed));  // only the round join covers the bend
  EXPECT_EQ(Color32(pixels.At(50, 50)), kBackground);
}

// A zero width must be refused with a message, not turned into an empty picture.
TEST_F(RenderToPngTest, ListWithoutAreaIsRefused) {
  list.width = 0;
  std::string error;
  EXPECT_FALSE(app::RenderToPng(list, (dir / "frame.png").string(), artDir().string(), &error));
  EXPECT_FALSE(error.empty());
}

// The folders in the path do not exist and are not created; the message has to name the path so
// the user can see what failed.
TEST_F(RenderToPngTest, UnwritablePathIsAnError) {
  std::string error;
  EXPECT_FALSE(app::RenderToPng(list, (dir / "no/such/folder/frame.png").string(), artDir().string(), &error));
  EXPECT_NE(error.find("no/such/folder"), std::string::npos);
}

}  // namespace
