#include <gtest/gtest.h>

#include "app/lib/cli_options.h"
#include "app/lib/commands.h"
#include "tests/app/sdl_test_pixels.h"
#include "tests/support/temp_dir.h"

namespace {

// The earliest picture of a level is the level at rest: no station menu stands open over the
// Home station (whose menu panel, when open, covers this spot in cream #FFF8EC).
TEST(RenderCommandTest, TheFirstFrameShowsTheLevelAtRest) {
  testing_support::TempDir dir;
  app::CliOptions options;
  options.command = "render";
  options.scene = "Level7";
  options.seconds = 0;
  options.out = (dir / "first.png").string();
  ASSERT_EQ(app::RunRender(options), 0);
  const app_test::Pixels pixels = app_test::Pixels::Load(options.out);
  ASSERT_TRUE(pixels.ok());
  const engine::Color32 spot = pixels.At(498, 334);
  EXPECT_FALSE(spot.r > 240 && spot.g > 235 && spot.b > 220)
      << "menu panel colour at Home: " << int(spot.r) << "," << int(spot.g) << "," << int(spot.b);
}

}  // namespace
