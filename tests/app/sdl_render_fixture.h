/*
 * Shared ground for tests that render a display list to a PNG and inspect the result. A test fills
 * the list, writes any art it needs, and calls Render, which saves the picture, loads it back and
 * hands over its pixels. ExpectRegion then compares the area a colour covers with the expected
 * box. The temporary folder holds both the art and the picture.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/lib/sdl_render_to_png.h"
#include "tests/app/sdl_test_pixels.h"
#include "tests/support/temp_dir.h"

namespace app_test {

using engine::Color32;
using engine::DrawCommand;

// These colours use only channels at 0 or 255, so they stay apart even under a wide matching
// tolerance.
inline const Color32 kBackground{0, 0, 255, 255};
inline const Color32 kRed{255, 0, 0, 255};
inline const Color32 kGreen{0, 255, 0, 255};
inline const Color32 kMagenta{255, 0, 255, 255};

inline constexpr const char* kSquareSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
    R"(<rect width="10" height="10" fill="%s"/></svg>)";

inline std::string SquareSvg(const std::string& fill) {
  std::string svg = kSquareSvg;
  return svg.replace(svg.find("%s"), 2, fill);
}

// Renders the fixture's list to a PNG in a temporary folder, with art from <temp>/art.
class RenderToPngTest : public ::testing::Test {
 protected:
  // The art subfolder must exist before WriteArt runs, since an ofstream does not create folders
  // and would fail without a word.
  void SetUp() override {
    list.width = 100;
    list.height = 100;
    list.clear = kBackground.ToColor();
    std::filesystem::create_directories(artDir() / "tests");
  }

  std::filesystem::path artDir() const { return dir / "art"; }

  // The stream is a temporary, so the file is flushed and closed before the next statement can
  // render from it.
  void WriteArt(const std::string& file, const std::string& contents) { std::ofstream(artDir() / file) << contents; }

  // Options given by the caller replace the defaults whole, art folder included. Failures are only
  // EXPECTed, because ASSERT cannot be used in a function that returns a value; callers check ok()
  // before reading pixels.
  Pixels Render(const app::CanvasOptions* options = nullptr) {
    const std::string out = (dir / "frame.png").string();
    std::string error;
    app::CanvasOptions defaults;
    defaults.artDir = artDir().string();
    EXPECT_TRUE(app::RenderToPng(list, out, options ? *options : defaults, &error)) << error;
    Pixels pixels = Pixels::Load(out);
    EXPECT_TRUE(pixels.ok()) << IMG_GetError();
    return pixels;
  }

  // x and y are the quad's centre, not its corner: x 30 with width 20 covers pixels 20 to 39.
  static DrawCommand Quad(DrawCommand::Kind kind, float x, float y, float w, float h) {
    DrawCommand command;
    command.kind = kind;
    command.x = x;
    command.y = y;
    command.w = w;
    command.h = h;
    return command;
  }
  static DrawCommand Rect(float x, float y, float w, float h, Color32 color = kRed) {
    DrawCommand command = Quad(DrawCommand::Kind::Rect, x, y, w, h);
    command.color = color.ToColor();
    return command;
  }
  static DrawCommand Sprite(const std::string& name, float x, float y, float w, float h) {
    DrawCommand command = Quad(DrawCommand::Kind::Sprite, x, y, w, h);
    command.sprite = name;
    return command;
  }

  testing_support::TempDir dir;
  engine::DisplayList list;
};

// Bounds in pixels, both ends included, so a width of 20 starting at 20 ends at 39.
struct Box {
  int minX, minY, maxX, maxY;
};

// One pixel of slack by default allows for how edges are rounded or smoothed.
inline void ExpectRegion(const Pixels::Region& region, Box box, int tolerance = 1) {
  EXPECT_NEAR(region.minX, box.minX, tolerance);
  EXPECT_NEAR(region.minY, box.minY, tolerance);
  EXPECT_NEAR(region.maxX, box.maxX, tolerance);
  EXPECT_NEAR(region.maxY, box.maxY, tolerance);
}

}  // namespace app_test
