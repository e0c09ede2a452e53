/*
 * Checks how one shown ad turns into events for both Firebase and Singular.
 * AnalyticsHelper::TrackAdImpressions raises the saved total_ads_finished and, from that count and
 * the age of the install, chooses the plain, milestone, first-day and day events. The tests steer
 * it through those two saved values and then read what each SDK recorded.
 */
#include "sdk/analytics/analytics_helper.h"

#include <algorithm>
#include <chrono>

#include "tests/sdk/analytics/analytics_fixture.h"

namespace Plumkin::analytics_test {
namespace {

// Seconds since the Unix epoch with their fraction, the same unit as first_launch_timestamp.
double Now() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Both outside SDKs initialised for a user over the kids-protection age limit; the install is
// `days` old.
class AnalyticsHelperTest : public AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    // The decision must come before SingularWrapper::Init, which does not initialise for a user
    // who counts as a child.
    UserTracking::Decide({.over_age_limit = true});
    // Set by hand instead of through a FirebaseWrapper component, so these tests need no engine
    // runtime.
    FirebaseWrapper::firebase_initialized = true;
    SingularWrapper::Init("key", "secret");
  }
  // Fractions of a day work too: 0.5 puts the first launch 43200 seconds back.
  static void InstalledDaysAgo(double days) { SavedData::state().first_launch_timestamp = Now() - days * 86400.0; }
  static void ShowAds(int count) {
    for (int i = 0; i < count; ++i) AnalyticsHelper::TrackAdImpressions("Plumkin", "show", "watch_ad_button", "video");
  }
  static std::vector<std::string> FirebaseNames() {
    std::vector<std::string> names;
    for (const FirebaseEvent& event : FirebaseAnalytics::logged_events()) names.push_back(event.name);
    return names;
  }
  static std::vector<std::string> SingularNames() {
    std::vector<std::string> names;
    for (const SingularEvent& event : SingularSDK::state().events) names.push_back(event.name);
    return names;
  }
  static int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
};

TEST_F(AnalyticsHelperTest, EveryTenthShownAdUpToFiftyIsAMilestoneForBothServices) {
  InstalledDaysAgo(3);
  ShowAds(50);
  EXPECT_EQ(SavedData::GetInt("total_ads_finished", 0), 50);
  for (int milestone : {10, 20, 30, 40, 50}) {
    EXPECT_EQ(Count(FirebaseNames(), "ad_finished_" + std::to_string(milestone)), 1) << milestone;
    EXPECT_EQ(Count(SingularNames(), "ad_finished_" + std::to_string(milestone)), 1) << milestone;
  }
  EXPECT_EQ(Count(FirebaseNames(), "ad_finished"), 50);
  EXPECT_EQ(Count(SingularNames(), "ad_finished"), 50);
  std::size_t before = FirebaseAnalytics::logged_events().size();
  // Winding the counter back to 10 makes the next show number 11, which is below fifty but not a
  // multiple of ten, so no milestone is added.
  SavedData::SetInt("total_ads_finished", 10);
  ShowAds(1);  // the 11th
  EXPECT_EQ(FirebaseAnalytics::logged_events().size(), before + 2);  // "ad_finished" and the day
  // The plain event is logged before the day event, so it sits at the old size. Its finished_count
  // is the total after this show was added.
  const FirebaseEvent& finished = FirebaseAnalytics::logged_events()[before];
  EXPECT_EQ(finished.name, "ad_finished");
  EXPECT_EQ(finished.parameters, (std::vector<std::pair<std::string, std::string>>{
                                     {"ad_network", "Plumkin"}, {"ad_type", "video"}, {"finished_count", "11"}}));
}

TEST_F(AnalyticsHelperTest, FirstDayCountsOnlyOnTheInstallDay) {
  InstalledDaysAgo(0.5);
  ShowAds(2);
  EXPECT_EQ(Count(FirebaseNames(), "ad_finished_24h_2"), 1);
  EXPECT_EQ(Count(SingularNames(), "ad_finished_24h_2"), 1);
  EXPECT_EQ(FirebaseAnalytics::logged_events().back().parameters,
            (std::vector<std::pair<std::string, std::string>>{}));
  EXPECT_EQ(Count(FirebaseNames(), "ad_impression_day"), 2);

  FirebaseAnalytics::Reset();
  SingularSDK::Reset();
  // The wrapper ignores a second Init while it is initialised, so it must be reset along with the
  // SDK before starting again.
  SingularWrapper::Reset();
  SingularWrapper::Init("key", "secret");
  // Makes the next show the 2nd once more, the count that produced the first-day event above, so
  // only the install's age differs. An age of 1.5 days is reported as day 1.
  SavedData::SetInt("total_ads_finished", 1);
  InstalledDaysAgo(1.5);
  ShowAds(1);  // the 2nd, on the second day
  EXPECT_EQ(Count(FirebaseNames(), "ad_finished_24h_2"), 0);
  EXPECT_EQ(Count(SingularNames(), "ad_finished_24h_2"), 0);
  ASSERT_EQ(Count(FirebaseNames(), "ad_impression_day"), 1);
  for (const FirebaseEvent& event : FirebaseAnalytics::logged_events()) {
    if (event.name == "ad_impression_day") {
      EXPECT_EQ(event.parameters, (std::vector<std::pair<std::string, std::string>>{{"day", "1"}}));
    }
  }
}

TEST_F(AnalyticsHelperTest, OnlyShownNonPanelAdsCount) {
  InstalledDaysAgo(3);
  AnalyticsHelper::TrackAdImpressions("Plumkin", "show", "start_panel", "panel");
  AnalyticsHelper::TrackAdImpressions("Plumkin", std::nullopt, "watch_ad_button", "video");
  // Even "finished" leaves total_ads_finished alone; the counter follows "show" events.
  for (const char* event : {"click", "finished", "load", "request"}) {
    AnalyticsHelper::TrackAdImpressions("Plumkin", event, "watch_ad_button", "video");
  }
  EXPECT_EQ(SavedData::GetInt("total_ads_finished", 0), 0);
  EXPECT_TRUE(FirebaseAnalytics::logged_events().empty());
}

TEST_F(AnalyticsHelperTest, UnknownInstallDateSendsNoDayEvents) {
  // Zero stands for an unknown date. Taken as a real timestamp it would make the install decades
  // old and send a meaningless day number.
  SavedData::state().first_launch_timestamp = 0;
  ShowAds(2);
  EXPECT_EQ(Count(FirebaseNames(), "ad_impression_day"), 0);
  EXPECT_EQ(Count(FirebaseNames(), "ad_finished_24h_2"), 0);
}

}  // namespace
}  // namespace Plumkin::analytics_test
