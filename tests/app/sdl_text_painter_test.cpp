/*
 * Draws text commands through the render fixture and judges the result by its pixels. Each test
 * queues labels in the list, renders once and measures the bounds or the number of pixels that
 * differ from the background or come close to a colour. The checks are ranges and minimum counts,
 * which leaves room for differences in glyph shape and smoothing. Without the default font file
 * these tests are skipped.
 */
#include "app/lib/sdl_text_painter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/sdl_render_fixture.h"

namespace {

using namespace app_test;

const Color32 kWhite{255, 255, 255, 255};
const Color32 kOutline{0x2b, 0x2b, 0x3a, 255};

class TextTest : public RenderToPngTest {
 protected:
  void SetUp() override {
    RenderToPngTest::SetUp();
    // Skipping in SetUp also keeps the test body from running.
    if (!std::filesystem::exists(app::DefaultFontPath())) GTEST_SKIP() << "no font at " << app::DefaultFontPath();
    list.width = 200;
    list.height = 60;
  }

  static DrawCommand Label(const std::string& text, DrawCommand::Align align = DrawCommand::Align::Center) {
    // The position is the box's centre: 160 wide about x 100 spans 20..180, and 50 high about y 30
    // spans 5..55, inside the 200x60 list.
    DrawCommand command = Quad(DrawCommand::Kind::Text, 100, 30, 160, 50);
    command.text = text;
    command.fontSize = 24;
    command.align = align;
    return command;
  }

  // Everything the text changed.
  static Pixels::Region Ink(const Pixels& pixels) {
    // With a tolerance of 0 even the faintest blended glyph edge counts as ink, so the bounds
    // cover the whole text.
    return pixels.Find([](Color32 c) { return !app_test::Near(c, kBackground, 0); });
  }
};

TEST_F(TextTest, DrawsGlyphsCentredInItsBox) {
  list.commands.push_back(Label("Hello 42"));
  const Pixels pixels = Render();
  ASSERT_TRUE(pixels.ok());
  const auto ink = Ink(pixels);
  EXPECT_GT(ink.count, 100);
  // Ink is rarely symmetrical ("Hello 42" has no descenders, for one), so its middle may sit a few
  // pixels off the box's centre.
  EXPECT_NEAR((ink.minX + ink.maxX) / 2, 100, 4);
  EXPECT_NEAR((ink.minY + ink.maxY) / 2, 30, 5);
  EXPECT_GT(pixels.Find(NearTo(kWhite)).count, 30);
}

struct AlignCase {
  const char* name;
  DrawCommand::Align align;
  int expectedMin, expectedMax;  // where the ink's left edge or right edge must fall
  bool checksLeftEdge;
};

class TextAlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, LinesSitOnTheirSideOfTheBox) {
  // The box spans x 20..180.
  list.commands.push_back(Label("Ab\nAbcdef", GetParam().align));
  const Pixels pixels = Render();
  ASSERT_TRUE(pixels.ok());
  const auto ink = Ink(pixels);
  // The ink covers both lines together, so when they are centred it is the longer second line that
  // sets the left edge.
  const int edge = GetParam().checksLeftEdge ? ink.minX : ink.maxX;
  EXPECT_GE(edge, GetParam().expectedMin);
  EXPECT_LE(edge, GetParam().expectedMax);
  // Two lines, stacked about the box's middle.
  EXPECT_LT(ink.minY, 22);
  EXPECT_GT(ink.maxY, 38);
  EXPECT_NEAR((ink.minY + ink.maxY) / 2, 30, 5);
}

// The centred case must start at 40 or later, well clear of the 20..26 allowed for left alignment.
// The lambda names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(, TextAlignTest,
                         ::testing::Values(AlignCase{"Left", DrawCommand::Align::Left, 20, 26, true},
                                           AlignCase{"Right", DrawCommand::Align::Right, 173, 180, false},
                                           AlignCase{"CentreIsNotLeft", DrawCommand::Align::Center, 40, 90, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, ColourSpansColourTheirOwnGlyphs) {
  // One tag gives an alpha byte and the other leaves it out, so both forms have to be understood.
  list.commands.push_back(Label("<color=#ff0000ff>WW</color><color=#00ff00>WW</color>"));
  const Pixels pixels = Render();
  ASSERT_TRUE(pixels.ok());
  const auto red = pixels.Find(NearTo(kRed, 30));
  const auto green = pixels.Find(NearTo(kGreen, 30));
  ASSERT_GT(red.count, 20);
  ASSERT_GT(green.count, 20);
  // Bounds are inclusive, so this also rules out a column holding both colours.
  EXPECT_LT(red.maxX, green.minX);
  EXPECT_EQ(pixels.Find(NearTo(kWhite, 30)).count, 0) << "the base colour shows outside any span";
}

TEST_F(TextTest, OutlineIsDarkAndOnlyWhenAsked) {
  DrawCommand plain = Label("88");
  plain.x = 50;
  plain.w = 80;
  DrawCommand outlined = plain;
  // The boxes do not meet: the plain one spans x 10..90 and the outlined one 110..190. Any dark
  // pixel left of 100 would therefore belong to the label that asked for no outline.
  outlined.x = 150;
  outlined.outline = true;
  list.commands.push_back(plain);
  list.commands.push_back(outlined);
  const Pixels pixels = Render();
  ASSERT_TRUE(pixels.ok());
  const auto dark = pixels.Find(NearTo(kOutline, 12));
  ASSERT_GT(dark.count, 30);
  // Means something only because dark.count was asserted first: with no match minX would be 1 <<
  // 30 and pass.
  EXPECT_GE(dark.minX, 100);
  // The glyphs still show on top of their outline.
  const auto white = pixels.Find(NearTo(kWhite, 30));
  EXPECT_GT(white.count, 40);
}

TEST_F(TextTest, MissingFontFallsBackToTheSystemFace) {
  list.commands.push_back(Label("42"));
  app::CanvasOptions options;
  options.artDir = artDir().string();
  options.fontPath = (dir / "no-such-font.ttf").string();
  const Pixels pixels = Render(&options);
  ASSERT_TRUE(pixels.ok());
  // Any ink will do; which face was chosen is not checked.
  EXPECT_GT(Ink(pixels).count, 30);
}

}  // namespace
