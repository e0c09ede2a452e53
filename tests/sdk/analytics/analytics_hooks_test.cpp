/*
 * Follows configuration loads, tracking decisions and a save-file recovery into the analytics
 * services. One test loads a configuration, changes the tracking decision and inspects the
 * reports; the other restarts over a missing save file and looks for the event in Firebase.
 */
#include "sdk/analytics/analytics_hooks.h"

#include "tests/sdk/analytics/analytics_fixture.h"

namespace Plumkin::analytics_test {
namespace {

using AnalyticsHooksTest = AnalyticsTest;

// A configuration reaching AppConfig configures the event log, and the attribution SDK once the
// user may be tracked; its load is reported to both the event log and web analytics.
TEST_F(AnalyticsHooksTest, LoadedConfigurationConfiguresAndIsReported) {
  // The amount is saved before Init. With draws_ empty each sampling draw is 0.0, below both this
  // 0.1 and the 1.0 of tallybird_init_amount.
  SavedData::SetDouble(GoogleAnalytics::GA_TRACK_AMOUNT, 0.1);
  GoogleAnalytics::Init();
  ASSERT_TRUE(AppConfig::InitData(R"({"info":{"production_app_id":"5005"},"settings":{
      "tallybird_enabled":true,"tallybird_url":"https://log.test/e","tallybird_max_events":5,
      "tallybird_init_amount":1.0,"singular_api_key":"k","singular_api_secret":"s","ga_id":"UA-7"}})"));
  EXPECT_TRUE(TallybirdWrapper::initialized);
  EXPECT_TRUE(TallybirdWrapper::enabled);
  EXPECT_FALSE(SingularWrapper::initialized);  // a child, until the privacy settings say otherwise
  UserTracking::Decide({.over_age_limit = true});
  EXPECT_TRUE(SingularWrapper::initialized);
  // Consent that was asked for and refused overrides the age: the wrapper goes back to
  // uninitialised and the SDK itself stops.
  UserTracking::Decide({.over_age_limit = true, .consent_asked = true, .consent = false});
  EXPECT_FALSE(SingularWrapper::initialized);
  EXPECT_TRUE(SingularSDK::IsAllTrackingStopped());

  AppConfig::load_time = 1.25;
  AppConfig::LogConfigInitData("cached");
  auto sent = SentStartingWith("https://log.test/e");
  ASSERT_EQ(sent.size(), 1u);
  // The start and the end of the URL are matched separately, leaving the platform details between
  // them open. Searching backwards from position 0 can only match a prefix.
  EXPECT_EQ(sent[0].rfind("https://log.test/e?category=app_config&object=none&type=config_loaded&value=1.25"
                          "&msg=source%20cached&plaform=",
                          0),
            0u)
      << sent[0];
  EXPECT_TRUE(sent[0].ends_with("&production_app_id=5005")) << sent[0];
  // The web analytics hit is still waiting in url_stack, so it is read there and not from the
  // transport.
  ASSERT_TRUE(GoogleAnalytics::url_stack.has_value());
  ASSERT_EQ(GoogleAnalytics::url_stack->size(), 1u);
  EXPECT_NE(GoogleAnalytics::url_stack->at(0).url.find("&t=event&cid="), std::string::npos);
  EXPECT_NE(GoogleAnalytics::url_stack->at(0).url.find("&ec=Config%20Loaded&ea=cached&ua="), std::string::npos);
}

TEST_F(AnalyticsHooksTest, StoreRecoveryEventReachesTheAnalyticsSdk) {
  AnalyticsHooks::Install();
  SavedData::Save();
  // Saving and then deleting the file leaves a store that was written but lost its file. Reset
  // clears the copy in memory, so Init has to recover and record the cause.
  std::filesystem::remove(dir_.path() / SavedData::SAVED_DATA_FILE);
  SavedData::Reset();
  engine::PreferenceStore::SetFolder(dir_.path());
  SavedData::Init();
  AnalyticsHooks::Install();
  ASSERT_FALSE(FirebaseAnalytics::logged_events().empty());
  const FirebaseEvent& event = FirebaseAnalytics::logged_events().back();
  EXPECT_EQ(event.name, "saved_data_recovered");
  EXPECT_EQ(event.parameters, (std::vector<std::pair<std::string, std::string>>{{"error_cause", "file_does_not_exist"}}));
}

}  // namespace
}  // namespace Plumkin::analytics_test
