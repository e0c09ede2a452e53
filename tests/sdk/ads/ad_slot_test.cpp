/*
 * Checks the parts beneath AdServices one at a time: the load state and back-off of a slot, one
 * network service with its failsafe and completion rule, the tracker address, the order of
 * candidates, and the timers for forced ads. Slots and locations are built by hand and tied
 * together by pointers, so most steps need no running services. Tests that depend on settings load
 * a configuration first and move the clock themselves.
 */
#include <gtest/gtest.h>

#include "sdk/ads/ad_choice.h"
#include "sdk/ads/ad_data.h"
#include "sdk/ads/ad_service.h"
#include "tests/sdk/ads/ads_fixture.h"

namespace Plumkin::ads_test {
namespace {

TEST(AdDataTest, BackOffDoublesFromThreeSeconds) {
  // The wait is 3 * 2^(attempt - 1) seconds, so attempt 4 gives 3 * 8 = 24. Zero and negative
  // attempts give no wait.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{-1, 0}, {0, 0}, {1, 3}, {2, 6}, {3, 12}, {4, 24}, {6, 96}};
  for (auto [attempt, seconds] : cases) EXPECT_EQ(AdData::GetTimeoutLenght(attempt), seconds) << attempt;
}

TEST(AdDataTest, ThreeEmptyLoadsWaitThreeSixTwelveThenTheCapStopsLoading) {
  AdService owner(AdService::SERVICE_SANDBOX);
  owner.max_rewarded_video_attempts = 3;
  AdData slot(99, "k", "k_nc", AdData::TYPE_VIDEO, nullptr);
  slot.SetAdService(&owner);
  std::vector<double> waits;
  for (int i = 0; i < 3; ++i) {
    // CanLoadAd looks at the cap and not at the wait: it is still true on the second pass, while
    // preload_timeout is 3. The third failure reaches max_rewarded_video_attempts and turns it
    // false.
    ASSERT_TRUE(slot.CanLoadAd());
    slot.SetStartedLoading(0);
    slot.SetFailedToLoad();
    waits.push_back(slot.preload_timeout);
  }
  EXPECT_EQ(waits, (std::vector<double>{3, 6, 12}));
  EXPECT_FALSE(slot.CanLoadAd());
  // Only a successful load lifts the cap.
  slot.SetLoaded(1);
  EXPECT_TRUE(slot.CanLoadAd());
}

TEST(AdDataTest, OnlyTheFiveCappedTypesTakeTheirCap) {
  AdService owner(AdService::SERVICE_SANDBOX);
  owner.max_interstitial_attempts = 1;
  owner.max_interstitial_video_attempts = 2;
  owner.max_rewarded_video_attempts = 3;
  owner.max_panel_attempts = 4;
  owner.max_banner_attempts = 5;
  const std::pair<const char*, std::int32_t> cases[] = {
      {AdData::TYPE_INTERSTITIAL, 1}, {AdData::TYPE_INTERSTITIAL_VIDEO, 2}, {AdData::TYPE_VIDEO, 3},
      {AdData::TYPE_PANEL, 4},        {AdData::TYPE_BANNER, 5},             {AdData::TYPE_PLAYABLE, -1},
      {AdData::TYPE_STATIC, -1},      {AdData::TYPE_MORE_APPS, -1}};
  for (auto [type, cap] : cases) {
    AdData slot(99, "k", "k", type, nullptr);
    // The slot takes its cap from the owner in this call, so the owner's limits have to be set
    // before it. Types without a limit of their own keep -1.
    slot.SetAdService(&owner);
    EXPECT_EQ(slot.max_attempts, cap) << type;
  }
}

TEST(AdDataTest, AShownSlotReloadsOnTheNextFrame) {
  AdData slot(99, "k", "k", AdData::TYPE_VIDEO, nullptr);
  slot.SetStartedLoading(0);
  slot.SetLoaded(2);
  // Emptying after a successful load clears both the attempt count and the wait, so no back-off
  // delays the next load.
  slot.SetEmpty();
  EXPECT_EQ(slot.attempt, 0);
  EXPECT_EQ(slot.preload_timeout, 0);
  EXPECT_EQ(slot.state, AdData::STATE_EMPTY);
}

using AdServiceTest = AdsTest;

TEST_F(AdServiceTest, SetAdLoadedMatchesByTypeAndExactKey) {
  InstantNetwork service(17);
  AdData a(17, "A", "", "video", nullptr), b(17, "B", "", "video", nullptr), p(17, "A", "", "panel", nullptr);
  // Slots a and p share the key "A" and differ in type, so only a becomes loaded. A missing key
  // stands for every slot of the type, which is how b is loaded next. Keys are case-sensitive: "a"
  // finds nothing and gives -1.
  service.ads = {&a, &b, &p};
  service.SetAdLoaded(std::string("A"), "video");
  EXPECT_EQ(std::vector<int>({a.state, b.state, p.state}), std::vector<int>({2, 0, 0}));
  service.SetAdLoaded(std::nullopt, "video");
  EXPECT_EQ(b.state, AdData::STATE_LOADED);
  EXPECT_EQ(p.state, AdData::STATE_EMPTY);
  EXPECT_EQ(service.GetAdState(std::string("a"), "video"), -1);
  EXPECT_EQ(service.GetAdState(std::nullopt, "banner"), -1);
}

TEST_F(AdServiceTest, FailsafeEndsASilentShowAfterFiveSecondsOfFramesAsNotCompleted) {
  LoadConfig(R"("ad_reward_time":30)");
  InstantNetwork service(17);
  service.Init();
  AdData slot(17, "k", "", "video", nullptr);
  service.Update();  // holds the countdown at 5 s while enabled
  ASSERT_TRUE(service.ShowAd(slot));
  // 19 steps of 0.25 s make 4.75 s and the show goes on; the twentieth reaches 5 s and ends it.
  // The clock and the frame time are moved together. The reward time of 30 s keeps those 5 s from
  // counting as a completed view.
  for (int i = 0; i < 19; ++i) {
    now_ += 0.25;
    Frame(0.25);
    service.Update();
  }
  EXPECT_EQ(service.state, AdService::STATE_SHOWING_AD);
  now_ += 0.25;
  Frame(0.25);
  service.Update();
  EXPECT_EQ(service.state, AdService::STATE_ENABLED);
  EXPECT_FALSE(service.ad_completed);
}

TEST_F(AdServiceTest, CompletionByNetworkOrByTimeOnScreen) {
  struct Case {
    float reward_time;
    bool network_says;
    double seconds;
    bool completed;
  };
  // A view is completed if the network says so or if it lasted longer than the reward time. 4 s
  // against 3 is enough, but exactly 3 s is not. With a reward time of 0, half a second will do.
  const Case cases[] = {{30, true, 1, true}, {30, false, 1, false}, {3, false, 4, true}, {0, false, 0.5, true},
                        {3, false, 3, false}};
  for (const Case& c : cases) {
    LoadConfig(R"("ad_reward_time":)" + std::to_string(c.reward_time));
    InstantNetwork service(17);
    service.Init();
    AdData slot(17, "k", "", "video", nullptr);
    ASSERT_TRUE(service.ShowAd(slot));
    // No frame is run here, so time on screen is measured by the clock and not by adding up
    // frames.
    now_ += c.seconds;
    service.AdCompleted(c.network_says);
    EXPECT_EQ(service.ad_completed, c.completed) << c.reward_time << " " << c.network_says << " " << c.seconds;
  }
}

TEST_F(AdServiceTest, ANewShowForgetsTheLastOutcome) {
  LoadConfig(R"("ad_reward_time":30)");
  InstantNetwork service(17);
  service.Init();
  AdData slot(17, "k", "", "video", nullptr);
  service.ShowAd(slot);
  service.AdCompleted(true);
  ASSERT_TRUE(service.ad_completed);
  // ShowAd itself clears ad_completed; otherwise a show that ended without a result would inherit
  // the success of the one before.
  service.ShowAd(slot);
  EXPECT_FALSE(service.ad_completed);
}

TEST_F(AdServiceTest, TrackerUrlEscapesEveryOutsideValueAndCountsOnlyCountedShows) {
  LoadConfig(R"("ad_tracker_enabled":true,"ad_tracker_link":"https://ads.test/ads")");
  InstantNetwork service(17);
  service.title = "Big & Bold";
  AdData slot(17, "key=1&x", "", "video", nullptr);
  AdLocation location;
  location.keyword = AdLocationKeyword("watch ad");
  location.ad_id = 7;
  location.campaign_id = 9;
  location.ad = &slot;
  // Values are escaped because a bare & or = in the title or key would split the query into wrong
  // fields. The type passed in decides the count, not the slot's own: the same video slot reported
  // as a banner is sent with ad_count=0 and leaves the totals at 1.
  service.TrackEvent(std::string("show"), &location, std::string("video"));
  service.TrackEvent(std::string("show"), &location, std::string("banner"));
  service.TrackEvent(std::string("request"), nullptr, std::string("video"));  // the request tracker is off
  service.TrackEvent(std::string("show"), nullptr, std::nullopt);              // no type: nothing
  auto urls = SentStartingWith("https://ads.test/ads");
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0].substr(0, urls[0].find("&platform")),
            "https://ads.test/ads?action=show&ad_network=Big%20%26%20Bold&ad_type=video&ad_count=1&ad_id=7"
            "&ad_key=key%3D1%26x&ad_location=watch%20ad&ad_campaign_id=9");
  EXPECT_NE(urls[1].find("&ad_type=banner&ad_count=0&"), std::string::npos);
  EXPECT_EQ(AdServices::values().rewarded_videos_shown, 1);
  EXPECT_EQ(AdServices::total_shown, 1);
}

TEST(AdChoiceTest, PrioritySortThenWeightedPick) {
  AdData slot(7, "k", "", "video", nullptr);
  AdLocation low, high;
  high.priority = 2;
  high.fill_rate = 50;
  high.ad = &slot;
  low.priority = 1;
  low.fill_rate = 50;
  low.ad = &slot;
  std::map<std::string, std::vector<std::int32_t>> none;
  struct Case {
    std::int32_t draw;
    AdLocation* first;
  };
  // After sorting [low, high]; x = 100 * draw / 65536, the first whose running weight reaches it.
  const Case cases[] = {{0, &low}, {32768, &low}, {32769, &high}, {AdChoice::MAX_DRAW, &high}};
  for (const Case& c : cases) {
    std::vector<AdLocation*> candidates{&high, &low};
    AdChoice::Order(candidates, c.draw, none);
    EXPECT_EQ(candidates[0], c.first) << c.draw;
  }
  low.fill_rate = high.fill_rate = 0;
  std::vector<AdLocation*> zero{&high, &low};
  AdChoice::Order(zero, AdChoice::MAX_DRAW, none);
  EXPECT_EQ(zero[0], &low);
}

TEST(AdChoiceTest, TypePriorityListGivesNetworkTurnsAndIsConsumed) {
  AdData ours(17, "a", "", "video", nullptr), theirs(7, "b", "", "video", nullptr);
  AdLocation a, b;
  a.ad = &theirs;  // network 7 first in list order and priority
  a.fill_rate = 100;
  b.ad = &ours;
  b.fill_rate = 0;
  std::map<std::string, std::vector<std::int32_t>> priorities{{"video", {17, 7}}};
  std::vector<std::int32_t> firsts;
  for (int show = 0; show < 3; ++show) {
    std::vector<AdLocation*> candidates{&a, &b};
    // Order removes the network it used from the list, so the same map must be passed each time.
    // The first call takes 17, the second 7, and the third finds the list empty and goes by
    // weight, which gives network 7 again.
    AdChoice::Order(candidates, 0, priorities);
    firsts.push_back(candidates[0]->ad->ad_network_id);
  }
  EXPECT_EQ(firsts, (std::vector<std::int32_t>{17, 7, 7}));
  EXPECT_TRUE(priorities["video"].empty());
}

TEST(ForcedAdTimersTest, StrictlyBelowZeroAndTheForcedLocationNeedsBoth) {
  ForcedAdTimers timers;
  timers.forced_ads_timeout = 1;
  timers.forced_location_branch_end_timeout = 2;
  // The timers go from 1 and 2 to 0 and 1, then to -0.5 and 0.5, then to -1.5 and -0.5. "start"
  // needs only the first below zero, while "forced" must wait for both.
  timers.Tick(1);
  EXPECT_FALSE(timers.CanShowForcedAd("start"));  // exactly 0
  timers.Tick(0.5);
  EXPECT_TRUE(timers.CanShowForcedAd("start"));
  EXPECT_FALSE(timers.CanShowForcedAd("forced"));
  timers.Tick(1.0);
  EXPECT_TRUE(timers.CanShowForcedAd("forced"));
  EXPECT_FALSE(timers.CanShowForcedAd("watch_ad_button"));  // not a forced location
  timers.next_ad_delay = 90;
  timers.forced_ads_timeout = 200;
  // The reset keeps the larger of the time left and next_ad_delay, here 200 against 90.
  timers.ResetForcedAdTimeout();
  EXPECT_EQ(timers.forced_ads_timeout, 200);  // raised, never lowered
}

}  // namespace
}  // namespace Plumkin::ads_test
