/*
 * Tests frame-rate reporting on two levels. Plain tests feed a tracker made-up frame times
 * together with the time since the last analytics hit, and compare the reports it returns. Fixture
 * tests put a component into a loaded scene, drive it with quarter-second runtime ticks, and read
 * the outcome from saved data, captured log lines and the component's debug text.
 */
#include "sdk/analytics/fps_tracker.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "tests/sdk/analytics/analytics_fixture.h"

namespace Plumkin::analytics_test {
namespace {

// The halves are 2.5 and 3.5: the first goes down to 2 and the second up to 4, so plain half-up
// rounding would fail the first check with 3.
TEST(AverageFpsTest, RoundsHalvesToEvenAndHasNoRateWithoutTime) {
  EXPECT_EQ(AverageFps(5, 2), 2);
  EXPECT_EQ(AverageFps(7, 2), 4);
  EXPECT_EQ(AverageFps(3600, 60), 60);
  EXPECT_EQ(AverageFps(0, 0), std::nullopt);
  EXPECT_EQ(AverageFps(3, 0), std::nullopt);
}

// Runs the tracker for `seconds` at `fps`, with web analytics quiet unless `busy` (then some other
// hit goes out every frame). Reports reset the quiet time, as any hit does.
struct FpsRun {
  FPSTracker tracker;
  double quiet = 0;
  std::vector<FpsReport> reports;
  void Run(double seconds, double fps, bool busy) {
    const double dt = 1.0 / fps;
    // The small margin absorbs the error of adding up dt. Without it a sum that ends just short of
    // the limit would run one frame too many.
    for (double t = 0; t + 1e-9 < seconds; t += dt) {
      // The current frame is added before Count is called, so the tracker sees quiet time that
      // includes this frame.
      quiet = busy ? 0 : quiet + dt;
      if (auto report = tracker.Count(dt, quiet)) {
        reports.push_back(*report);
        quiet = 0;
      }
    }
  }
};

TEST(FPSTrackerTest, BusyRunReportsOnlyAfterOneAndFiveMinutes) {
  FpsRun run;
  run.Run(330, 4, true);
  EXPECT_EQ(run.reports, (std::vector<FpsReport>{{"After 1 min", 4}, {"After 5 min", 4}}));
}

TEST(FPSTrackerTest, QuietRunReportsMinuteTenWithItsOwnAverageThenEveryFiveMinutes) {
  FpsRun run;
  run.Run(540, 4, false);
  // Nine minutes have passed here, and both fields carry over between Run calls. An average over
  // the whole run would stay near 4, so the expected 2 shows that minute 10 is measured alone, and
  // the 4 after it that the slow minute is not carried on.
  run.Run(60, 2, false);  // minute 10 runs slower
  run.Run(300, 4, false);
  EXPECT_EQ(run.reports,
            (std::vector<FpsReport>{{"After 1 min", 4}, {"After 5 min", 4}, {"Minute 10", 2}, {"Minute 15", 4}}));
}

class SceneFPSTrackerTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    // The loader succeeds without filling the scene, so any scene name can be loaded without
    // assets.
    engine::SceneManager::SetLoader([](const std::string&, engine::Scene&, std::string*) { return true; });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Level8"));
  }
  void TearDown() override {
    // The hook is static and would otherwise stay set for later tests.
    SceneFPSTracker::debug_console_open = nullptr;
    AnalyticsTest::TearDown();
  }
  SceneFPSTracker* Place(const std::string& location) {
    auto* tracker = engine::CreateGameObject("Fps")->AddComponent<SceneFPSTracker>();
    tracker->locationName = location;
    return tracker;
  }
  void Seconds(double seconds) {
    // Four ticks make a second, so the measured rate is 4 frames per second; 16 seconds are 64
    // ticks.
    for (int i = 0; i < static_cast<int>(seconds * 4); ++i) runtime_.Tick(0.25f);
  }
  bool LoggedLine(const std::string& text) const {
    return std::find(log_.begin(), log_.end(), text) != log_.end();
  }
  engine::Runtime runtime_;
};

TEST_F(SceneFPSTrackerTest, DefaultLocationIsTheSceneAndIsReportedOncePerInstall) {
  // Neither letter case nor the trailing space matters: this and the later "default" both resolve
  // to Level8, so the second tracker finds the first one's saved mark.
  Place("DEFAULT ");
  Seconds(16);
  EXPECT_EQ(SavedData::GetInt("tracked FPS_Level8 (Android)", 0), 1);
  EXPECT_TRUE(LoggedLine("FPS tracked successfully for 'Level8'"));
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Level8"));
  Place("default");
  Seconds(6);
  EXPECT_TRUE(LoggedLine("FPS already tracked in 'Level8'"));
}

TEST_F(SceneFPSTrackerTest, WithTheConsoleOpenTheAverageIsShownNotSaved) {
  SceneFPSTracker::debug_console_open = [] { return true; };
  auto* tracker = Place("Map");
  Seconds(16);
  ASSERT_TRUE(tracker->debugText);
  EXPECT_EQ(tracker->debugText->text, "'Map' average FPS: 4. Measure duration: 10s.");
  EXPECT_FALSE(SavedData::HasKey("tracked FPS_Map (Android)"));
  Seconds(10);
  EXPECT_FALSE(tracker->debugText->gameObject()->activeSelf());
}

TEST_F(SceneFPSTrackerTest, StoppingBeforeAnyFrameReportsNothing) {
  auto* tracker = Place("Map");
  // Switched off before the first tick, so the explicit calls below start and stop a measurement
  // with no frame between them.
  tracker->autoStart = false;
  runtime_.Tick(0.25f);
  tracker->BeginMeasuring();
  tracker->StopMeasuring(true);
  EXPECT_FALSE(SavedData::HasKey("tracked FPS_Map (Android)"));
  EXPECT_FALSE(tracker->measuringInProgress);
}

}  // namespace
}  // namespace Plumkin::analytics_test
