/*
 * Checks that a tracking URL goes out with the platform, bundle id and app version it lacks, that
 * it goes out only when the loaded configuration switches the tracker on, and that calls and
 * failed requests are logged. The fixture fixes the three added values so the resulting URLs can
 * be compared whole.
 */
#include "sdk/analytics/stats_tracker.h"

#include "tests/sdk/analytics/analytics_fixture.h"

namespace Plumkin::analytics_test {
namespace {

class StatsTrackerTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    engine::DeviceProfile device;
    device.appVersion = "2.3.4";
    device.bundleIdentifier = "com.railbuddies.game.free";
    engine::DeviceInfo::Set(device);
    AppConfig::platform_name = "android";
  }
};

TEST_F(StatsTrackerTest, AddsWhatTheUrlDoesNotCarryAndLogsTheCall) {
  LoadConfig(R"("ad_tracker_enabled":true)");
  StatsTracker::CallUrl("https://track.test/ad?action=show&ad_network=Plumkin");
  // This URL already has a platform and a version, so its own ios and 9 are kept and just the
  // bundle id is added.
  StatsTracker::CallUrl("https://track.test/ad?action=show&platform=ios&app_version=9");
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        "https://track.test/ad?action=show&ad_network=Plumkin&platform=android"
                        "&bundle_id=com.railbuddies.game.free&app_version=2.3.4",
                        "https://track.test/ad?action=show&platform=ios&app_version=9"
                        "&bundle_id=com.railbuddies.game.free",
                    }));
  ASSERT_FALSE(SDKDebug::log_queue().empty());
  EXPECT_EQ(SDKDebug::log_queue().front().service_name, SDKDebug::ServiceName::StatsTracker);
  // New entries go to the front of the queue, so the front one belongs to the second call.
  EXPECT_EQ(SDKDebug::log_queue().front().message, "StatsTracker CallUrl (url: " + Sent()[1] + ")");
}

TEST_F(StatsTrackerTest, SendsNothingWhenTheTrackerIsOff) {
  // Called before any configuration is loaded, which counts as off as well.
  StatsTracker::CallUrl("https://track.test/ad?action=show");
  LoadConfig(R"("ad_tracker_enabled":false)");
  StatsTracker::CallUrl("https://track.test/ad?action=show");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(StatsTrackerTest, FailedRequestIsLogged) {
  transport_->SetUnmatched(engine::HttpResponse::Answer(503, "busy"));
  LoadConfig(R"("ad_tracker_enabled":true)");
  StatsTracker::CallUrl("https://track.test/ad?action=show");
  // A frame of zero length lets the failed answer be handled before the log is read.
  Frame(0);
  bool logged = false;
  // rfind from position 0 is a prefix test; the rest of the line is left open.
  for (const std::string& line : log_) logged |= line.rfind("Error while requesting url: https://track.test/", 0) == 0;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace Plumkin::analytics_test
