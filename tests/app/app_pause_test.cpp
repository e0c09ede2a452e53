#include "app/lib/app_pause.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(AppPauseTest, FocusLossAndMinimisingPauseUntilBothAreUndone) {
  struct Step {
    bool lost, gained, minimized, restored;
    std::optional<bool> change;
  };
  const Step steps[] = {
      {false, false, false, false, std::nullopt},  // nothing happens
      {true, false, false, false, true},           // focus lost: pause
      {false, false, true, false, std::nullopt},   // minimised as well: still paused
      {false, true, false, false, std::nullopt},   // focus back but still minimised
      {false, false, false, true, false},          // restored: resume
      {true, true, false, false, std::nullopt},    // lost and regained within one frame
  };
  AppPause pause;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    EXPECT_EQ(pause.Update(s.lost, s.gained, s.minimized, s.restored), s.change) << "step " << i;
  }
}

}  // namespace
}  // namespace app
