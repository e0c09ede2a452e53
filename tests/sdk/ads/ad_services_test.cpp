/*
 * Takes the static AdServices through its whole cycle: loading the configuration, creating
 * networks, offering an ad, showing it, and returning to the enabled state. A test writes its JSON
 * with Configure, starts the services, and then plays the network's part by calling AdCompleted on
 * a fake service. That call only records the result; the next Tick ends the show and runs the
 * callback, and the Tick after that reloads the slot. Saved values and the application's postfix
 * are set before the start, since they affect what is created or offered.
 */
#include <gtest/gtest.h>

#include "tests/sdk/ads/ads_fixture.h"

namespace Plumkin::ads_test {
namespace {

const AdLocationKeyword& kButton = AdLocation::KEYWORD_WATCH_AD_BUTTON;

class AdServicesTest : public AdsTest {
 protected:
  // One rewarded video from network 17 at the watch-ad button.
  void StartWithOneVideo(const std::string& settings = R"("ad_reward_time":30)") {
    // The reward time of 30 s is longer than these shows last, so an ad counts as completed here
    // only when the network says so and not through time on screen.
    Configure("[" + Location("watch_ad_button", Ad(17, "v", "video")) + "]", "[" + Network(17) + "]", settings);
    Start();
    // A failed ASSERT leaves just this helper, not the test that called it, so the test would
    // still run on.
    ASSERT_EQ(AdServices::state, AdServices::STATE_ENABLED);
  }
  // Starts a show that records its callbacks into `outcomes_`.
  bool Show(const AdLocationKeyword& where = kButton) {
    // A refused show leaves outcomes_ untouched, so a test can tell a callback that received false
    // from one that was never run.
    return AdServices::ShowAd(where, [this](bool done) { outcomes_.push_back(done); });
  }
  std::vector<bool> outcomes_;
};

TEST_F(AdServicesTest, WaitsForTheConfigurationAndReadsIt) {
  AdServices::Init();
  Run(5);
  EXPECT_EQ(AdServices::state, AdServices::STATE_LOADING_CONFIG);
  EXPECT_FALSE(AdServices::CanShowAd(kButton));
  Configure("[]", "[]", R"("ads_enabled":false)");
  Tick();
  EXPECT_EQ(AdServices::state, AdServices::STATE_DISABLED);
}

TEST_F(AdServicesTest, NetworksWithoutAClassOrSwitchedOffCreateNothing) {
  const std::string ads = "[" + Location("watch_ad_button", Ad(5, "a", "video") + "," + Ad(16, "b", "video") + "," +
                                                                 Ad(1, "c", "video") + "," + Ad(17, "d", "video")) +
                          "]";
  Configure(ads, "[" + Network(5) + "," + Network(16) + "," + R"({"ad_network_id":1,"settings":{"enabled":false}})" +
                     "," + Network(17) + "]");
  Start();
  // Networks 5 and 16 have no class and network 1 is switched off, which leaves 17. The four
  // locations are still kept, but only the ad of network 17 becomes a slot and is loaded.
  ASSERT_EQ(AdServices::values().ad_services.size(), 1u);
  EXPECT_EQ(AdServices::values().unique_ads.size(), 1u);
  EXPECT_EQ(AdServices::values().ad_locations.size(), 4u);
  EXPECT_EQ(Service(17)->loaded_keys, std::vector<std::string>{"d"});
}

TEST_F(AdServicesTest, OverAgeUsersGetOnlyNoComplianceNetworksAndKeys) {
  SavedData::SetInt(AdServices::KEY_AGE_OVER_LIMIT, 1);
  SavedData::SetInt(AdServices::KEY_CONSENT, 1);
  Configure("[" + Location("watch_ad_button", Ad(17, "a", "video") + "," + Ad(7, "b", "video")) + "]",
            "[" + Network(17, R"("allow_no_comp":true)") + "," + Network(7) + "]");
  Start();
  ASSERT_EQ(AdServices::values().ad_services.size(), 1u);
  // Network 17 allows use without compliance and loads "a_nc" in place of "a". Network 7 lacks
  // that setting and is not created at all.
  EXPECT_EQ(Service(17)->loaded_keys, std::vector<std::string>{"a_nc"});
  EXPECT_TRUE(AdServices::consent_to_collect_data);
}

TEST_F(AdServicesTest, AChildCannotHaveConsented) {
  SavedData::SetInt(AdServices::KEY_CONSENT, 1);
  // Init takes over the saved consent as it stands. It is withdrawn on the tick that reads the
  // configuration, because no age flag has been saved.
  AdServices::Init();
  ASSERT_TRUE(AdServices::consent_to_collect_data);
  Configure("[]", "[]");
  Tick();
  EXPECT_FALSE(AdServices::consent_to_collect_data);
}

TEST_F(AdServicesTest, CallbackRunsOnceOnALaterFrameAndTheAudioIsSilencedMeanwhile) {
  StartWithOneVideo();
  ASSERT_TRUE(AdServices::CanShowAd(kButton));
  ASSERT_TRUE(Show());
  EXPECT_FALSE(Show());  // one show at a time
  EXPECT_TRUE(outcomes_.empty());
  Tick();
  EXPECT_EQ(engine::AudioListener::volume, 0.f);
  Service(17)->AdCompleted(true);
  EXPECT_TRUE(outcomes_.empty());
  Tick();
  EXPECT_EQ(outcomes_, std::vector<bool>{true});
  EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
  // The sound comes back one tick after the callback, not together with it. The further two
  // seconds show that the callback is not repeated.
  Tick();
  EXPECT_EQ(engine::AudioListener::volume, 1.f);
  Run(2);
  EXPECT_EQ(outcomes_.size(), 1u);
}

TEST_F(AdServicesTest, AShownSlotReloadsOnTheNextFrame) {
  StartWithOneVideo();
  ASSERT_TRUE(Show());
  Service(17)->AdCompleted(true);
  Tick();  // finishes the show
  Tick();  // loads again
  EXPECT_EQ(Service(17)->loaded_keys.size(), 2u);
  EXPECT_TRUE(AdServices::CanShowAd(kButton));
}

TEST_F(AdServicesTest, AFailedShowAfterACompletedOneIsNotCompleted) {
  StartWithOneVideo();
  ASSERT_TRUE(Show());
  Service(17)->AdCompleted(true);
  // This second gives the slot time to reload; straight after a show there would be no ad ready
  // for the next one.
  Run(1);
  ASSERT_TRUE(Show());
  Service(17)->AdCompleted(false);
  Tick();
  EXPECT_EQ(outcomes_, (std::vector<bool>{true, false}));
}

TEST_F(AdServicesTest, ASilentNetworkIsEndedByItsFailsafeWithoutReward) {
  StartWithOneVideo();
  ASSERT_TRUE(Show());
  Run(5.5);
  EXPECT_EQ(outcomes_, std::vector<bool>{false});
  EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
}

TEST_F(AdServicesTest, WatchdogReturnsAfterSixtySecondsWithoutCallingBack) {
  StartWithOneVideo();
  ASSERT_TRUE(Show());
  Service(17)->ad_failed_timeout = 1e9;  // a service whose own failsafe never fires
  auto& failsafe = Service(17)->ad_failed_timeout;
  // 236 ticks of 0.25 s make 59 s, just short of the watchdog's limit, and the 1.5 s after the
  // loop pass it. The service's own failsafe is pushed back before each tick so that it cannot end
  // the show first.
  for (int i = 0; i < 59 * 4; ++i) {
    failsafe = 1e9;
    Tick(0.25);
  }
  EXPECT_EQ(AdServices::state, AdServices::STATE_SHOWING_AD);
  Run(1.5);
  EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
  EXPECT_TRUE(outcomes_.empty());
}

TEST_F(AdServicesTest, StartWaitsForFirstAdDelayAndAgainForNextAdDelayAfterAnyShow) {
  Configure("[" + Location("start", Ad(17, "i", "interstitial")) + "," + Location("watch_ad_button", Ad(17, "v", "video")) +
                "]",
            "[" + Network(17) + "]",
            R"("interstitial_ads_enabled":true,"first_ad_delay":10,"next_ad_delay":20,"forced_video_ad_interval":0)");
  AdServices::Init();
  Tick(0.5);  // reads the configuration: forced_ads_timeout = 10
  // Twenty steps of 0.5 s bring the timeout from 10 to exactly 0, which still refuses; the next
  // step makes it -0.5 and allows the ad. Half seconds add up without rounding, so the limit can
  // be hit exactly.
  Run(10, 0.5);
  EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_START));  // exactly 0
  Tick(0.5);
  EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_START));
  ASSERT_TRUE(Show());  // a rewarded video also restarts the wait
  Service(17)->AdCompleted(true);
  Tick(0.5);  // the show ends: 20 s from here
  Run(20, 0.5);
  EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_START));
  Tick(0.5);
  EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_START));
}

TEST_F(AdServicesTest, TheForcedLocationWaitsForBothTimers) {
  Configure("[" + Location("forced", Ad(17, "i", "interstitial")) + "]", "[" + Network(17) + "]",
            R"("interstitial_ads_enabled":true,"first_ad_delay":1,"next_ad_delay":2,"forced_video_ad_interval":6)");
  AdServices::Init();
  Tick(0.5);
  // After 2 s the first delay of 1 s is over, but 4 s of the interval of 6 s remain. The 4.5 s
  // that follow take it to -0.5. The show then restarts both waits, at 2 s and 6 s.
  Run(2);
  EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_BRANCH_END));
  Run(4.5);
  ASSERT_TRUE(Show(AdLocation::KEYWORD_BRANCH_END));
  Service(17)->AdCompleted(true);
  Run(3);  // next_ad_delay has passed, forced_video_ad_interval has not
  EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_BRANCH_END));
  Run(3.5);
  EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_BRANCH_END));
}

TEST_F(AdServicesTest, APaidAppShowsOnlyAtSoftLocations) {
  AppConfig::bundle_id_postfix = AppConfig::BUNDLE_ID_POSTFIX_FULL;
  Configure("[" + Location("watch_ad_button", Ad(17, "v", "video")) + "," + Location("start_panel", Ad(17, "p", "panel")) +
                "," + Location("movie_theater", Ad(17, "m", "video")) + "]",
            "[" + Network(17) + "]");
  Start();
  // The button and the theater both hold a video from the same network, so it is the location, not
  // the ad type, that decides what a paid app may show.
  EXPECT_FALSE(AdServices::CanShowAd(kButton));
  EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_START_PANEL));
  EXPECT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_MOVIE_THEATER));
}

TEST_F(AdServicesTest, TypePriorityListChoosesTheNetworkInTurnsThenFallsBack) {
  Configure("[" + Location("watch_ad_button", Ad(1, "c", "video", 100, 1) + "," + Ad(7, "i", "video", 0, 2) + "," +
                                                   Ad(17, "p", "video", 0, 3)) +
                "]",
            "[" + Network(1) + "," + Network(7) + "," + Network(17) + "]",
            R"("ad_priorities":[{"type":"video","ad_networks":[17,7]}])");
  // By priority and weight network 1 would come first each time. The list overrides that for two
  // shows, 17 and then 7, and is used up, so the third show goes to network 1.
  Start();
  AdServices::SetDrawSource([] { return 0; });
  std::vector<std::int32_t> shown;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Show());
    shown.push_back(AdServices::values().active_service->service_id);
    AdServices::values().active_service->AdCompleted(true);
    Tick();
    Tick();
  }
  EXPECT_EQ(shown, (std::vector<std::int32_t>{17, 7, 1}));
}

TEST_F(AdServicesTest, ARefusedCandidateFallsBackToTheNextAndAllRefusedDropsTheCallback) {
  Configure("[" + Location("watch_ad_button", Ad(17, "p", "video", 100, 1) + "," + Ad(7, "i", "video", 0, 2)) + "]",
            "[" + Network(17) + "," + Network(7) + "]");
  Start();
  // With weights 100 and 0, network 17 is first whatever the draw. Its refusal passes the same
  // show on to network 7, and ShowAd still returns true.
  Service(17)->refuse_shows = true;
  ASSERT_TRUE(Show());
  EXPECT_EQ(AdServices::values().active_service->service_id, 7);
  Service(7)->AdCompleted(false);
  Run(1);
  Service(7)->refuse_shows = true;
  EXPECT_FALSE(Show());
  Run(1);
  EXPECT_EQ(outcomes_, std::vector<bool>{false});
}

TEST_F(AdServicesTest, PausingDuringAShowIsLoggedEachTime) {
  StartWithOneVideo(R"("tallybird_enabled":true,"tallybird_url":"https://log.test/t","tallybird_max_events":50,"tallybird_init_amount":1)");
  TallybirdWrapper::Init();
  AdServices::OnApllicationPause(true);  // not showing: nothing
  ASSERT_TRUE(Show());
  AdServices::OnApllicationPause(true);
  AdServices::OnApllicationPause(false);
  AdServices::OnApllicationPause(true);
  std::size_t logged = 0;
  // Other events can go to the same address, so they are sorted out by type. Two pauses during the
  // show count; the resume and the pause before the show do not.
  for (const std::string& url : SentStartingWith("https://log.test/t")) {
    if (url.find("type=ads_exit_while_playing") != std::string::npos) ++logged;
  }
  EXPECT_EQ(logged, 2u);
}

}  // namespace
}  // namespace Plumkin::ads_test
