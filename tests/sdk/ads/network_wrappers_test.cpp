#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "sdk/ads/chartboost_wrapper.h"
#include "sdk/ads/ironsource_wrapper.h"
#include "sdk/ads/kidoz_wrapper.h"
#include "sdk/ads/network_wrappers.h"
#include "sdk/ads/superawesome_wrapper.h"
#include "tests/sdk/ads/ads_fixture.h"

namespace Plumkin::ads_test {
namespace {

using Kind = SuperAwesomeSdk::Kind;

// The outside networks' wrappers over their stand-in SDKs, driven through the coordinator.
class NetworkWrappersTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // Must follow the base SetUp, which puts instant networks under the IronSource and Chartboost
    // names; this puts the real wrappers back.
    RegisterNetworkWrappers();
    AdServices::SetDrawSource([] { return 0; });
  }

  // One network `id` with keys k1/k2 (n1/n2 over the age limit) serving `ads` at "watch_ad_button".
  void StartNetwork(int id, const std::string& ads, const std::string& keys = R"("key1":"k1","key2":"k2")") {
    // The keys argument replaces just k1 and k2; n1 and n2 are there in each configuration. A test
    // that drops a key for a child therefore also shows that the no-compliance key isn't used in
    // its place.
    Configure("[" + Location("watch_ad_button", ads) + "]",
              "[" + Network(id, keys + R"(,"key1_no_comp":"n1","key2_no_comp":"n2","allow_no_comp":true)") + "]",
              R"("ad_reward_time":30)");
    AdServices::Init();
    Tick();  // the configuration is read
    Tick();  // the slots are offered to the network
  }
  // Call this before StartNetwork: the age and consent already decide the first calls the SDK
  // gets.
  static void OverAge(bool consent) {
    SavedData::SetInt(AdServices::KEY_AGE_OVER_LIMIT, 1);
    SavedData::SetInt(AdServices::KEY_CONSENT, consent ? 1 : 0);
  }
  template <class Wrapper>
  static Wrapper& Get() {
    // Finds the wrapper by its class and throws when there is none, so a test stops there instead
    // of going on with a null pointer.
    for (auto& service : AdServices::values().ad_services) {
      if (auto* wrapper = dynamic_cast<Wrapper*>(service.get())) return *wrapper;
    }
    throw std::runtime_error("no such service");
  }
  // Slots stand in the order of the configured ads; an index past the end throws.
  static AdData& Slot(std::size_t i = 0) { return *AdServices::values().unique_ads.at(i); }
  bool Show() {
    // The return value tells whether a show began, the callback how it ended. Collecting the
    // answers in a list lets a test check that exactly one came.
    return AdServices::ShowAd(AdLocation::KEYWORD_WATCH_AD_BUTTON, [this](bool done) { outcomes_.push_back(done); });
  }
  std::vector<bool> outcomes_;
};

// What reaches each network, for a child and for a user over the kids-protection age limit.
struct PrivacyCase {
  const char* name;
  int id;
  bool over_age;
  // Compared as the beginning of the call log; later calls are not looked at.
  std::vector<std::string> first_calls;  // the SDK's calls from the start, in order
};

// The fixture comes from a plain test class, so the parameter is added through WithParamInterface,
// as TEST_P needs.
class NetworkPrivacyTest : public NetworkWrappersTest, public ::testing::WithParamInterface<PrivacyCase> {
 protected:
  NetworkSdkStandIn& Sdk() {
    switch (GetParam().id) {
      case AdService::SERVICE_IRONSOURCE: return Get<IronSourceWrapper>().sdk();
      case AdService::SERVICE_CHARTBOOST: return Get<ChartboostWrapper>().sdk();
      case AdService::SERVICE_SUPER_AWESOME: return Get<SuperAwesomeWrapper>().sdk();
      // Stands for Kidoz, the remaining id in the table; for another id Get would throw.
      default: return Get<KidozWrapper>().sdk();
    }
  }
};

// A child's traffic must carry no advertising id, and the id must not even be read. An older user
// who consented gets the no-compliance keys, and each hit carries the id.
TEST_P(NetworkPrivacyTest, AChildIsNeverTrackedAndAnOlderUserGetsTheNoComplianceKeys) {
  const PrivacyCase& c = GetParam();
  if (c.over_age) OverAge(true);
  StartNetwork(c.id, Ad(c.id, "5", "interstitial"));
  NetworkSdkStandIn& sdk = Sdk();
  // Guards the next line, which would run past the end of a shorter call log.
  ASSERT_GE(sdk.calls.size(), c.first_calls.size());
  EXPECT_EQ(std::vector<std::string>(sdk.calls.begin(), sdk.calls.begin() + c.first_calls.size()), c.first_calls);
  // Without a hit the loop below would pass having checked nothing.
  ASSERT_FALSE(sdk.hits.empty());
  for (const NetworkHit& hit : sdk.hits) {
    EXPECT_EQ(hit.advertising_id.empty(), !c.over_age) << hit.what;
  }
  if (!c.over_age) {
    EXPECT_EQ(sdk.advertising_id_reads, 0);
  }
}

// The consent and child flags come before init, so they are in place when the network starts.
// Pangle_COPPA takes 1 or 0 where the others take true or false.
const std::vector<std::string> kIronSourceChild{
    "setConsent(false)", "setMetaData(do_not_sell, true)", "setMetaData(AdColony_COPPA, true)",
    "setMetaData(AdMob_TFCD, true)", "setMetaData(AdMob_TFUA, true)",
    "setMetaData(AppLovin_AgeRestrictedUser, true)", "setMetaData(Pangle_COPPA, 1)",
    "setMetaData(ZylixAds_COPPA, true)", "init(k1)", "validateIntegration()", "loadInterstitial()"};
// Consent and the child flags flip and the key becomes n1, but do_not_sell stays true for both
// users.
const std::vector<std::string> kIronSourceOlder{
    "setConsent(true)", "setMetaData(do_not_sell, true)", "setMetaData(AdColony_COPPA, false)",
    "setMetaData(AdMob_TFCD, false)", "setMetaData(AdMob_TFUA, false)",
    "setMetaData(AppLovin_AgeRestrictedUser, false)", "setMetaData(Pangle_COPPA, 0)",
    "setMetaData(ZylixAds_COPPA, false)", "init(n1)", "validateIntegration()", "loadInterstitial()"};

// For an older user setChildDirected isn't called with false; the call is absent and the log
// begins with the start. Chartboost also switches the location, "5" to "5_nc". The SuperAwesome
// rows end at start, so its load isn't compared here.
INSTANTIATE_TEST_SUITE_P(
    EveryNetwork, NetworkPrivacyTest,
    ::testing::Values(
        PrivacyCase{"IronSourceChild", 7, false, kIronSourceChild},
        PrivacyCase{"IronSourceOlder", 7, true, kIronSourceOlder},
        PrivacyCase{"ChartboostChild", 1, false, {"setChildDirected(true)", "CreateWithAppId(k1, k2)", "cacheInterstitial(5)"}},
        PrivacyCase{"ChartboostOlder", 1, true, {"CreateWithAppId(n1, n2)", "cacheInterstitial(5_nc)"}},
        PrivacyCase{"SuperAwesomeChild", 3, false, {"setChildDirected(true)", "start(logging)"}},
        PrivacyCase{"SuperAwesomeOlder", 3, true, {"start(logging)"}},
        PrivacyCase{"KidozChild", 4, false, {"setChildDirected(true)", "init(k1, k2)", "loadInterstitialAd(false)"}},
        PrivacyCase{"KidozOlder", 4, true, {"init(n1, n2)", "loadInterstitialAd(false)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Age alone isn't enough: without consent the first call refuses it and the advertising id stays
// unread.
TEST_F(NetworkWrappersTest, AnOlderUserWithoutConsentIsNotTrackedByIronSource) {
  OverAge(false);
  StartNetwork(7, Ad(7, "v", "interstitial"));
  IronSourceSdk& sdk = Get<IronSourceWrapper>().sdk();
  EXPECT_EQ(sdk.calls.front(), "setConsent(false)");
  EXPECT_EQ(sdk.advertising_id_reads, 0);
}

// Networks 1 and 4 need two keys and are tried with each one absent in turn. A disabled network
// must also leave the button with no ad to show.
TEST_F(NetworkWrappersTest, AMissingKeyLeavesTheNetworkDisabledAndItsSdkUnstarted) {
  for (const auto& [id, keys] : std::vector<std::pair<int, std::string>>{
           {7, R"("key1":"")"}, {1, R"("key1":"k1")"}, {1, R"("key2":"k2")"}, {3, R"("key1":"")"},
           {4, R"("key1":"k1")"}, {4, R"("key2":"k2")"}}) {
    AdServices::Reset();
    StartNetwork(id, Ad(id, "5", "interstitial"), keys);
    AdService& service = *AdServices::values().ad_services.at(0);
    EXPECT_EQ(service.state, AdService::STATE_DISABLED) << id << " " << keys;
    EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_WATCH_AD_BUTTON)) << id << " " << keys;
  }
  // Looks at the services of the last row, Kidoz with key2 alone: its SDK made no contact at all.
  EXPECT_TRUE(Get<KidozWrapper>().sdk().hits.empty());
}

TEST_F(NetworkWrappersTest, IronSourceInterstitialNotReadyFallsThroughToTheNextCandidate) {
  // Registered after SetUp has put the wrappers in place, so network 17 is surely the instant one,
  // with its ad ready at once.
  AdServiceRegistry::Register("Plumkin.PlumkinWrapper", [] { return std::make_unique<InstantNetwork>(17); });
  Configure("[" + Location("watch_ad_button", Ad(7, "i", "interstitial", 100, 1) + "," +
                                                   Ad(17, "p", "interstitial", 100, 2)) +
                "]",
            "[" + Network(7, R"("key1":"k1")") + "," + Network(17) + "]");
  AdServices::Init();
  Tick();
  Tick();
  IronSourceWrapper& iron = Get<IronSourceWrapper>();
  iron.sdk().events.interstitialReady();
  ASSERT_EQ(Slot(0).state, AdData::STATE_LOADED);
  // The ready event filled the slot, but the wrapper asks the SDK again at show time. The stale
  // slot is then emptied and the show passes from priority 1 to priority 2 within the same call.
  iron.sdk().interstitial_ready = false;
  ASSERT_TRUE(Show());
  EXPECT_EQ(AdServices::values().active_service->service_id, 17);
  EXPECT_EQ(Slot(0).state, AdData::STATE_EMPTY);
  EXPECT_FALSE(iron.sdk().Called("showInterstitial()"));
}

TEST_F(NetworkWrappersTest, IronSourceInterstitialShowsUntilItsCloseWithoutAnyRewardWait) {
  StartNetwork(7, Ad(7, "i", "interstitial"));
  IronSourceWrapper& iron = Get<IronSourceWrapper>();
  iron.sdk().events.interstitialReady();
  iron.sdk().interstitial_ready = true;
  ASSERT_TRUE(Show());
  // Ten ticks are more than the wait that follows a closed video, so a show that wrongly started
  // that wait would have ended by now.
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(iron.state, AdService::STATE_SHOWING_AD);
  EXPECT_TRUE(outcomes_.empty());
  EXPECT_EQ(Slot().state, AdData::STATE_LOADED);  // kept until the close
  iron.sdk().events.interstitialClosed();
  Tick();
  // The close by itself counts as completed, although the show lasted a fraction of a second.
  EXPECT_EQ(outcomes_, std::vector<bool>{true});
  EXPECT_EQ(Slot().state, AdData::STATE_EMPTY);
}

// The reward may come after the close, so the wrapper holds the outcome back for a while. A reward
// fired before tick 3 ends the show on tick 3 as paid, one fired before tick 1 ends it on tick 1.
// With none, four ticks pass in waiting and the fifth ends the show unpaid.
TEST_F(NetworkWrappersTest, IronSourceWaitsUpToFourTicksAfterAVideoClosesForItsReward) {
  struct Case {
    int reward_after;  // ticks after the close; -1: never
    int finished_on;   // the tick on which the show ends
    bool completed;
  };
  for (const Case c : {Case{2, 3, true}, Case{0, 1, true}, Case{-1, 5, false}}) {
    AdServices::Reset();
    outcomes_.clear();
    StartNetwork(7, Ad(7, "v", "video"));
    IronSourceWrapper& iron = Get<IronSourceWrapper>();
    // No event is fired here: the wrapper finds a ready video by looking at this flag each frame.
    iron.sdk().rewarded_video_available = true;
    Tick();  // the per-frame check finds the video
    ASSERT_TRUE(Show());
    iron.sdk().rewarded_video_available = false;
    iron.sdk().events.rewardedVideoClosed();
    for (int tick = 1; tick <= 6; ++tick) {
      // With a delay of 2 this fires just before the third Tick; -1 never matches, as tick - 1
      // starts at 0.
      if (tick - 1 == c.reward_after) iron.sdk().events.rewardedVideoRewarded();
      Tick();
      // Checked on each tick, so an outcome that comes too early fails as well as one that comes
      // too late.
      EXPECT_EQ(outcomes_.empty(), tick < c.finished_on) << "reward after " << c.reward_after << ", tick " << tick;
    }
    EXPECT_EQ(outcomes_, std::vector<bool>{c.completed}) << c.reward_after;
  }
}

TEST_F(NetworkWrappersTest, IronSourceBannerLoadsHiddenAndShowsWithoutChangingState) {
  AdPreferences preferences;
  preferences.banner_size = AdPreferences::BannerSize::LARGE;
  preferences.banner_position = AdPreferences::BannerPosition::BOTTOM;
  // Set before the start, because the banner is loaded with these preferences as soon as its slot
  // is offered. BOTTOM reaches the SDK as 2.
  AdServices::SetAdLoadPreferences(preferences);
  StartNetwork(7, Ad(7, "b", "banner"));
  IronSourceWrapper& iron = Get<IronSourceWrapper>();
  EXPECT_TRUE(iron.sdk().Called("loadBanner(LARGE, 2)"));
  EXPECT_EQ(iron.sdk().calls.back(), "hideBanner()");
  iron.sdk().events.bannerLoaded();
  ASSERT_TRUE(Show());
  // Unlike an interstitial, a banner doesn't put the network into STATE_SHOWING_AD.
  EXPECT_EQ(iron.state, AdService::STATE_ENABLED);
  EXPECT_EQ(iron.sdk().calls.back(), "displayBanner()");
}

TEST_F(NetworkWrappersTest, SuperAwesomeReadsPlacementIdsAndShowsTheFirstAvailable) {
  // Pieces are split at ";" and one that isn't a number becomes 0 in its place, so positions are
  // kept and the list has at least one entry. Negative numbers pass through.
  EXPECT_EQ(SuperAwesomeWrapper::PlacementIds("12;x;34"), (std::vector<int>{12, 0, 34}));
  EXPECT_EQ(SuperAwesomeWrapper::PlacementIds("7"), (std::vector<int>{7}));
  EXPECT_EQ(SuperAwesomeWrapper::PlacementIds(""), (std::vector<int>{0}));
  EXPECT_EQ(SuperAwesomeWrapper::PlacementIds("5;;-3"), (std::vector<int>{5, 0, -3}));

  StartNetwork(3, Ad(3, "12;x;34", "video"));
  SuperAwesomeWrapper& sa = Get<SuperAwesomeWrapper>();
  // Which of the slot's placements is loaded isn't fixed here, so each of the three is accepted.
  const std::string load = sa.sdk().calls.back();
  EXPECT_TRUE(load == "load(video, 12)" || load == "load(video, 0)" || load == "load(video, 34)") << load;
  // An event for any placement in the slot's list fills the slot, even if the load named another
  // one.
  sa.sdk().Fire(Kind::Video, 34, SuperAwesomeSdk::AD_LOADED);
  ASSERT_EQ(Slot().state, AdData::STATE_LOADED);

  // Nothing available: the slot is given up and nothing shows.
  EXPECT_FALSE(Show());
  EXPECT_EQ(Slot().state, AdData::STATE_EMPTY);

  sa.sdk().Fire(Kind::Video, 34, SuperAwesomeSdk::AD_LOADED);
  // The show goes through 12, 0, 34 in the slot's order. Placement 12 is available just as an
  // interstitial and is skipped, so 0 plays, although 34 comes first in this list.
  sa.sdk().available = {{Kind::Video, 34}, {Kind::Video, 0}, {Kind::Interstitial, 12}};
  ASSERT_TRUE(Show());
  EXPECT_EQ(sa.sdk().calls.back(), "play(video, 0)");
}

TEST_F(NetworkWrappersTest, SuperAwesomeFailedShowEndsTheShowUnpaid) {
  StartNetwork(3, Ad(3, "8", "video"));
  SuperAwesomeWrapper& sa = Get<SuperAwesomeWrapper>();
  sa.sdk().Fire(Kind::Video, 8, SuperAwesomeSdk::AD_LOADED);
  sa.sdk().available = {{Kind::Video, 8}};
  ASSERT_TRUE(Show());
  // The show had already begun, so the failure can't change what Show returned; it reaches the
  // caller as an unpaid outcome on the next Tick.
  sa.sdk().Fire(Kind::Video, 8, SuperAwesomeSdk::AD_FAILED_TO_SHOW);
  Tick();
  EXPECT_EQ(outcomes_, std::vector<bool>{false});
}

// "level" is the beginning of "level_end" and must not fill that slot, nor may "Level_end", which
// differs in one capital.
TEST_F(NetworkWrappersTest, ChartboostLoadEventsMatchTheLocationExactly) {
  StartNetwork(1, Ad(1, "level", "interstitial", 100, 1, 1) + "," + Ad(1, "level_end", "interstitial", 100, 1, 2));
  ChartboostWrapper& cb = Get<ChartboostWrapper>();
  cb.sdk().events.didCacheInterstitial("level");
  EXPECT_EQ(Slot(0).state, AdData::STATE_LOADED);
  EXPECT_EQ(Slot(1).state, AdData::STATE_LOADING);
  cb.sdk().events.didCacheInterstitial("Level_end");
  EXPECT_EQ(Slot(1).state, AdData::STATE_LOADING);
}

TEST_F(NetworkWrappersTest, ChartboostLoadsAnOlderUsersSlotsByTheirNoComplianceLocation) {
  OverAge(true);
  StartNetwork(1, Ad(1, "level", "video"));
  ChartboostWrapper& cb = Get<ChartboostWrapper>();
  EXPECT_EQ(cb.sdk().calls.back(), "cacheRewardedVideo(level_nc)");
  // The SDK answers with the location it was given, so the wrapper has to match the slot by
  // "level_nc" and not by its plain key "level".
  cb.sdk().events.didCacheRewardedVideo("level_nc");
  EXPECT_EQ(Slot().state, AdData::STATE_LOADED);
}

// A no-fill event doesn't free the slot. It is still loading 9.75 s after the start and empty at
// 10.25 s; at 12.75 s nothing new has been asked for, and by 13.5 s the second load has gone out.
// An empty network is thus not asked again at once.
TEST_F(NetworkWrappersTest, KidozNoFillWaitsOutTheLoadTimeoutThenTheBackOff) {
  StartNetwork(4, Ad(4, "-", "video"));
  KidozSdk& sdk = Get<KidozWrapper>().sdk();
  const auto loads = [&] { return std::count(sdk.calls.begin(), sdk.calls.end(), "loadRewardedAd(false)"); };
  ASSERT_EQ(loads(), 1);
  sdk.events.rewardedNoOffers();
  Run(9.75);
  EXPECT_EQ(Slot().state, AdData::STATE_LOADING);
  Run(0.5);
  EXPECT_EQ(Slot().state, AdData::STATE_EMPTY);
  Run(2.5);
  EXPECT_EQ(loads(), 1);
  Run(0.75);
  EXPECT_EQ(loads(), 2);
}

// A rewarded video per network: watched to the end it pays, closed early it does not.
struct RewardCase {
  const char* name;
  int id;
  std::function<void(AdService&, bool watched)> play;  // the network's events from show to close
};

class NetworkRewardTest : public NetworkWrappersTest, public ::testing::WithParamInterface<RewardCase> {};

// The two runs differ in one event, so it alone decides the pay.
TEST_P(NetworkRewardTest, PaysOnlyAWatchedVideo) {
  for (bool watched : {true, false}) {
    AdServices::Reset();
    outcomes_.clear();
    const int id = GetParam().id;
    StartNetwork(id, Ad(id, "9", "video"));
    AdService& service = *AdServices::values().ad_services.at(0);
    // Fills the slot directly, so the networks' different load events play no part in this test.
    Slot().SetLoaded(0);
    // These two networks also have to report the video as available before the show, whatever the
    // slot says.
    if (auto* sa = dynamic_cast<SuperAwesomeWrapper*>(&service)) sa->sdk().available = {{Kind::Video, 9}};
    if (auto* iron = dynamic_cast<IronSourceWrapper*>(&service)) iron->sdk().rewarded_video_available = true;
    ASSERT_TRUE(Show()) << GetParam().name;
    GetParam().play(service, watched);
    // Six ticks outlast the wait for a late IronSource reward, which ends an unpaid show on the
    // fifth.
    for (int i = 0; i < 6; ++i) Tick();
    // One entry also means that a network with two closing events, such as Chartboost's close and
    // dismiss, reports once.
    EXPECT_EQ(outcomes_, std::vector<bool>{watched}) << GetParam().name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryNetwork, NetworkRewardTest,
    ::testing::Values(
        RewardCase{"IronSource", 7,
                   [](AdService& s, bool watched) {
                     auto& e = static_cast<IronSourceWrapper&>(s).sdk().events;
                     e.rewardedVideoOpened();
                     // The reward comes before the close here, the opposite order to the late
                     // reward tested above.
                     if (watched) e.rewardedVideoRewarded();
                     e.rewardedVideoClosed();
                   }},
        RewardCase{"Chartboost", 1,
                   [](AdService& s, bool watched) {
                     auto& e = static_cast<ChartboostWrapper&>(s).sdk().events;
                     EXPECT_TRUE(e.shouldDisplayRewardedVideo("9"));
                     if (watched) e.didCompleteRewardedVideo("9", 1);
                     e.didCloseRewardedVideo("9");
                     e.didDismissRewardedVideo("9");
                   }},
        RewardCase{"SuperAwesome", 3,
                   [](AdService& s, bool watched) {
                     auto& sdk = static_cast<SuperAwesomeWrapper&>(s).sdk();
                     sdk.Fire(Kind::Video, 9, SuperAwesomeSdk::AD_SHOWN);
                     if (watched) sdk.Fire(Kind::Video, 9, SuperAwesomeSdk::AD_ENDED);
                     sdk.Fire(Kind::Video, 9, SuperAwesomeSdk::AD_CLOSED);
                   }},
        RewardCase{"Kidoz", 4,
                   [](AdService& s, bool watched) {
                     auto& e = static_cast<KidozWrapper&>(s).sdk().events;
                     e.rewardedVideoStarted();
                     if (watched) e.rewardedDone();
                     e.rewardedClose();
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Plumkin::ads_test
