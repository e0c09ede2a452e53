/*
 * Exercises the event log client from configuration to request. LoadConfig must come before Init,
 * because Init decides at once whether this install takes part by comparing its saved or newly
 * drawn number with the configured share. Log and LogError then build one request per event until
 * the cap for the run is reached. The tests feed draws through the fixture and compare the URLs
 * that were sent.
 */
#include "sdk/analytics/tallybird_wrapper.h"

#include <cmath>

#include "tests/sdk/analytics/analytics_fixture.h"

namespace Plumkin::analytics_test {
namespace {

constexpr const char* kLog = "https://log.test/e";

class TallybirdWrapperTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    engine::DeviceProfile device;
    device.appVersion = "2.3.4";
    // The requests are expected to carry this id without its leading "air.".
    device.bundleIdentifier = "air.com.railbuddies.game.free";
    engine::DeviceInfo::Set(device);
    AppConfig::platform_name = "android";
  }
  void InitWith(const std::string& settings) {
    LoadConfig(settings);
    TallybirdWrapper::Init();
  }
};

TEST_F(TallybirdWrapperTest, SendsTheExactQueryWithThePlaformKey) {
  // 0.05 is below the share of 0.1, so the install is sampled in.
  draws_ = {0.05};
  InitWith(R"("tallybird_enabled":true,"tallybird_url":"https://log.test/e","tallybird_max_events":10,
              "tallybird_init_amount":0.1)");
  ASSERT_TRUE(TallybirdWrapper::enabled);
  TallybirdWrapper::Log("app_config", "none", "config_loaded", "source cached & more", 12.5);
  TallybirdWrapper::LogError("ads", TallybirdWrapper::GetAdNetworkObjectByServiceID(7), "ads_failed_load", "no fill");
  // Parameter names, plaform included, and their order are part of the comparison, so a renamed
  // key fails here. The value 12.5 is written with two decimals, and the error, which has no
  // value, leaves that parameter out.
  EXPECT_EQ(SentStartingWith(kLog),
            (std::vector<std::string>{
                "https://log.test/e?category=app_config&object=none&type=config_loaded&value=12.50"
                "&msg=source%20cached%20%26%20more&plaform=android&bundle_id=com.railbuddies.game.free"
                "&app_version=2.3.4&production_app_id=2104",
                "https://log.test/e?category=ads&object=ads_ironsource&type=ads_failed_load&msg=no%20fill"
                "&plaform=android&bundle_id=com.railbuddies.game.free&app_version=2.3.4&production_app_id=2104",
            }));
}

TEST_F(TallybirdWrapperTest, CapsEventsPerRunAndNeverSendsAdsLoaded) {
  InitWith(R"("tallybird_enabled":true,"tallybird_url":"https://log.test/e","tallybird_max_events":3,
              "tallybird_init_amount":1.0)");
  // This event is neither sent nor counted against the cap of 3. Had it used up a place, the third
  // request would not exist or would not carry the value 3.00 checked below.
  TallybirdWrapper::Log("ads", "ads_plumkin", "ads_loaded", "video", 1.5);
  for (int i = 0; i < 4; ++i) TallybirdWrapper::Log("ads", "ads_plumkin", "ads_shown", "completed True", i + 1);
  auto sent = SentStartingWith(kLog);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_NE(sent[2].find("&value=3.00&"), std::string::npos) << sent[2];
  EXPECT_EQ(TallybirdWrapper::events_logged, 3);
}

TEST_F(TallybirdWrapperTest, SendsNothingUnlessSampledInEnabledAndInitialised) {
  TallybirdWrapper::Log("ads", "none", "ads_shown", "before init", 1);
  struct Case {
    double draw;
    const char* settings;
  };
  // Each case breaks one condition: a draw of 0.5 above the share of 0.4, the switch turned off,
  // and no URL to send to.
  for (Case c : {Case{0.5, R"("tallybird_enabled":true,"tallybird_url":"https://log.test/e","tallybird_max_events":5,
                              "tallybird_init_amount":0.4)"},
                 Case{0.1, R"("tallybird_enabled":false,"tallybird_url":"https://log.test/e","tallybird_max_events":5,
                              "tallybird_init_amount":0.4)"},
                 Case{0.1, R"("tallybird_enabled":true,"tallybird_max_events":5,"tallybird_init_amount":0.4)"}}) {
    TallybirdWrapper::Reset();
    // The saved sampling number has to go as well. Otherwise the 0.5 of the first case would be
    // kept, and the later cases would be sampled out instead of failing on their own condition.
    SavedData::Clear();
    SavedData::Reset();
    engine::PreferenceStore::DeleteAll();
    SavedData::Init();
    AppConfig::Reset();
    draws_ = {c.draw};
    InitWith(c.settings);
    TallybirdWrapper::Log("ads", "none", "ads_shown", "x", 1);
  }
  // Looks at all requests, not just those to the log address, since the last case has no address
  // configured.
  EXPECT_TRUE(Sent().empty());
}

// The share is inclusive: an install whose number equals it is inside the sample.
TEST_F(TallybirdWrapperTest, ANumberEqualToTheShareIsSampledIn) {
  const std::pair<double, bool> cases[] = {{0.3, true}, {std::nextafter(0.3, 1.0), false}};
  for (const auto& [draw, expected] : cases) {
    TallybirdWrapper::Reset();
    AppConfig::Reset();
    // Saving the number first makes Init use it, so no draw is needed here.
    SavedData::SetDouble(TallybirdWrapper::TALLYBIRD_TRACK_AMOUNT, draw);
    InitWith(R"("tallybird_enabled":true,"tallybird_init_amount":0.3)");
    EXPECT_EQ(TallybirdWrapper::enabled, expected) << draw;
  }
}

TEST_F(TallybirdWrapperTest, SamplingNumberIsKeptForTheInstall) {
  draws_ = {0.3};
  InitWith(R"("tallybird_enabled":true,"tallybird_init_amount":0.2)");
  EXPECT_FALSE(TallybirdWrapper::enabled);
  Relaunch();
  // A new draw of 0.0 would fall inside the share of 0.2, so staying disabled shows that the saved
  // 0.3 decided.
  draws_ = {0.0};
  InitWith(R"("tallybird_enabled":true,"tallybird_init_amount":0.2)");
  EXPECT_FALSE(TallybirdWrapper::enabled);
  EXPECT_EQ(SavedData::GetDouble(TallybirdWrapper::TALLYBIRD_TRACK_AMOUNT, -1), 0.3);
}

TEST_F(TallybirdWrapperTest, NetworkObjectNames) {
  EXPECT_EQ(TallybirdWrapper::GetAdNetworkObjectByServiceID(1), "ads_chartboost");
  EXPECT_EQ(TallybirdWrapper::GetAdNetworkObjectByServiceID(10), "ads_ad_colony");
  EXPECT_EQ(TallybirdWrapper::GetAdNetworkObjectByServiceID(17), "ads_plumkin");
  EXPECT_EQ(TallybirdWrapper::GetAdNetworkObjectByServiceID(20), "ads_startapp");
  // 0 and 21 lie just outside the ids checked above; unknown ids fall back to "none".
  for (int id : {0, 21, 100, -1}) EXPECT_EQ(TallybirdWrapper::GetAdNetworkObjectByServiceID(id), "none") << id;
}

}  // namespace
}  // namespace Plumkin::analytics_test
