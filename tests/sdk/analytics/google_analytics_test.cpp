/*
 * Follows web analytics hits from the tracking call to the request that leaves the device. Hits
 * made after Init wait in a queue until the configuration arrives; the next update then sends,
 * drops or keeps reporting according to the id and the install's sampling number. The order Init,
 * LoadConfig, Tick therefore matters in these tests. Device and screen values are fixed in the
 * fixture so that whole URLs can be compared. The reporter's state is static, so a test that needs
 * a second start goes through Relaunch or resets it by hand.
 */
#include "sdk/analytics/google_analytics.h"

#include <cmath>

#include "engine/core/screen.h"
#include "tests/sdk/analytics/analytics_fixture.h"

namespace Plumkin::analytics_test {
namespace {

// The id follows directly after this prefix, so appending one selects the hits of a single
// account.
constexpr const char* kHits = "https://collect.test/collect?v=1&ds=app&tid=";

class GoogleAnalyticsTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    engine::DeviceProfile device;
    device.model = "Pixel Tablet";
    device.appVersion = "2.3.4";
    device.bundleIdentifier = "com.railbuddies.game.free";
    engine::DeviceInfo::Set(device);
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
  }
  // Saves the sampling number before Init, which then takes it over instead of drawing a new one.
  // A failed ASSERT here leaves only this helper; the calling test goes on.
  void InitWithTrackAmount(double amount) {
    SavedData::SetDouble(GoogleAnalytics::GA_TRACK_AMOUNT, amount);
    GoogleAnalytics::Init();
    ASSERT_EQ(GoogleAnalytics::device_track_amount, amount);
    ASSERT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_INITIALIZING);
  }
  // Time moves before the update, so queue times include the current step.
  static void Tick(double seconds) {
    Frame(seconds);
    GoogleAnalytics::Update();
  }
  std::string Player() const { return *SavedData::state().player_id; }
};

TEST_F(GoogleAnalyticsTest, QueuedHitsAreSentWithTheirQueueTimeOnceSampledIn) {
  InitWithTrackAmount(0.3);
  GoogleAnalytics::TrackPageview("Loader");
  Tick(0.5);
  GoogleAnalytics::TrackEvent("Behaviour", "Level 1", "Started");
  Tick(0.5);
  EXPECT_TRUE(SentStartingWith(kHits).empty());

  // The update that flushes the queue comes at 0.5 + 0.5 + 0.25 = 1.25 seconds. The page view was
  // queued at 0 and gets qt=1250, the event was queued at 0.5 and gets qt=750. The space in the id
  // checks that it is encoded too.
  LoadConfig(R"("ga_id":"UA-7 x","ga_track_amount":0.5)");
  Tick(0.25);
  EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_ENABLED);
  const std::string tail = "&ua=Plumkin%2F1%20%28Android%3B%20Pixel%20Tablet%29&sr=1280x720&vp=1280x720";
  EXPECT_EQ(SentStartingWith(kHits),
            (std::vector<std::string>{
                std::string(kHits) + "UA-7%20x&t=screenview&cid=" + Player() + "&cd=Loader&an=app&av=2.3.4" + tail +
                    "&qt=1250",
                std::string(kHits) + "UA-7%20x&t=event&cid=" + Player() + "&ec=Behaviour&ea=Level%201&el=Started" +
                    tail + "&qt=750",
            }));
  // After the flush the queue is gone altogether, not just empty.
  EXPECT_FALSE(GoogleAnalytics::url_stack.has_value());

  // From now on hits go out at once, without a queue time.
  GoogleAnalytics::TrackEvent("Items", "Duck", "Bought", 3);
  Tick(1);
  auto hits = SentStartingWith(kHits);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[2], std::string(kHits) + "UA-7%20x&t=event&cid=" + Player() + "&ec=Items&ea=Duck&el=Bought&ev=3" + tail);
}

TEST_F(GoogleAnalyticsTest, InstallSampledOutNeverSendsItsQueue) {
  // 0.7 lies above the configured share of 0.5, so this install is outside the sample.
  InitWithTrackAmount(0.7);
  GoogleAnalytics::TrackEvent("Behaviour", "Map", "Started");
  LoadConfig(R"("ga_id":"UA-7","ga_track_amount":0.5)");
  Tick(0.1);
  EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_SKIPPED);
  GoogleAnalytics::TrackEvent("Behaviour", "Map", "Completed");
  Tick(0.1);
  EXPECT_TRUE(SentStartingWith(kHits).empty());
  EXPECT_FALSE(GoogleAnalytics::url_stack.has_value());
}

// The share is inclusive: an install whose number equals it is inside the sample.
TEST_F(GoogleAnalyticsTest, ANumberEqualToTheShareIsSampledIn) {
  // nextafter gives the closest double on either side of 0.3, so a comparison that is off by the
  // smallest possible step, or excludes equality, fails a case.
  const std::pair<double, int> cases[] = {
      {0.3, GoogleAnalytics::STATE_ENABLED},
      {std::nextafter(0.3, 0.0), GoogleAnalytics::STATE_ENABLED},
      {std::nextafter(0.3, 1.0), GoogleAnalytics::STATE_SKIPPED},
  };
  for (const auto& [amount, expected] : cases) {
    // Both resets are needed in each round: the reporter must be back in its initial state, and
    // the configuration must be loaded afresh. The saved number is simply overwritten.
    GoogleAnalytics::Reset();
    AppConfig::Reset();
    InitWithTrackAmount(amount);
    LoadConfig(R"("ga_id":"UA-7","ga_track_amount":0.3)");
    Tick(0.1);
    EXPECT_EQ(GoogleAnalytics::state, expected) << amount;
  }
}

TEST_F(GoogleAnalyticsTest, WithoutAnIdTheQueueIsDroppedAndReportingStops) {
  InitWithTrackAmount(0.1);
  GoogleAnalytics::TrackPageview("Loader");
  // The number 0.1 is within the share, so the missing id alone is what disables reporting.
  LoadConfig(R"("ga_track_amount":0.5)");
  Tick(0.1);
  EXPECT_EQ(GoogleAnalytics::state, GoogleAnalytics::STATE_DISABLED);
  GoogleAnalytics::TrackPageview("Level1");
  EXPECT_TRUE(SentStartingWith(kHits).empty());
}

TEST_F(GoogleAnalyticsTest, SamplingNumberIsDrawnOncePerInstall) {
  draws_ = {0.42};
  GoogleAnalytics::Init();
  EXPECT_EQ(GoogleAnalytics::device_track_amount, 0.42);
  Relaunch();
  // A second draw would yield 0.99, so reading 0.42 again shows that the saved number was used.
  draws_ = {0.99};
  GoogleAnalytics::Init();
  EXPECT_EQ(GoogleAnalytics::device_track_amount, 0.42);
}

TEST_F(GoogleAnalyticsTest, GlobalSessionHitGoesOutOnceOnTheFirstRunOnly) {
  InitWithTrackAmount(0.1);
  LoadConfig(R"("ga_id":"UA-7","global_ga_id":"UA-GLOBAL")");
  // Several frames are run so that a hit repeated on each update would show up as an extra entry.
  for (int frame = 0; frame < 5; ++frame) Tick(0.1);
  const std::string global = std::string(kHits) + "UA-GLOBAL";
  EXPECT_EQ(SentStartingWith(global),
            (std::vector<std::string>{global + "&ds=app&t=event&cid=" + Player() +
                                      "&ec=App&ea=Version&el=rbengine_2021-02-25&an=com.railbuddies.game.free"
                                      "&sr=1280x720"}));

  // Saved data survives the relaunch, which is how the second start is known not to be the first
  // run.
  Relaunch();
  GoogleAnalytics::Init();
  LoadConfig(R"("ga_id":"UA-7","global_ga_id":"UA-GLOBAL")");
  for (int frame = 0; frame < 5; ++frame) Tick(0.1);
  EXPECT_TRUE(SentStartingWith(global).empty());
}

TEST_F(GoogleAnalyticsTest, ValuesAreEncodedAndAbsentPartsLeftOut) {
  InitWithTrackAmount(0.1);
  LoadConfig(R"("ga_id":"UA-7")");
  Tick(0.1);
  // Set by hand, these values add xid and xvar to the end of the hits that follow.
  ABTesting::state = ABTesting::STATE_ENABLED;
  ABTesting::test_id = 11;
  ABTesting::variant_id = 2;
  // A missing action and NO_VALUE leave out ea and ev entirely, while the empty label in the next
  // call is still sent as a bare el=.
  GoogleAnalytics::TrackEvent("a&b=c", std::nullopt, "*ga_id*", GoogleAnalytics::NO_VALUE);
  GoogleAnalytics::TrackEvent("Monetisation", "WheelSpinned", "", 50);
  auto hits = SentStartingWith(kHits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_NE(hits[0].find("&ec=a%26b%3Dc&el=%2Aga_id%2A&ua="), std::string::npos) << hits[0];
  EXPECT_TRUE(hits[0].ends_with("&vp=1280x720&xid=11&xvar=2")) << hits[0];
  EXPECT_NE(hits[1].find("&ec=Monetisation&ea=WheelSpinned&el=&ev=50&ua="), std::string::npos) << hits[1];
}

TEST_F(GoogleAnalyticsTest, NothingIsQueuedBeforeInit) {
  GoogleAnalytics::TrackEvent("Behaviour", "Map", "Started");
  EXPECT_FALSE(GoogleAnalytics::url_stack.has_value());
  EXPECT_FALSE(GoogleAnalytics::session_started);
}

}  // namespace
}  // namespace Plumkin::analytics_test
