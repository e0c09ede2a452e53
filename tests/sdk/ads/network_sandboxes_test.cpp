/*
 * Drives the network sandboxes with scripted loads and shows and compares what they tell the app,
 * frame by frame. The first half talks to each sandbox SDK directly: a factory wires its events to
 * a Recorder, a HandScreen stands for the card, and a table gives the full expected log. A further
 * test times the load delay of a bare NetworkSandbox. The second half puts the same sandboxes
 * under the ad coordinator and looks only at whether a rewarded show pays. In both halves the
 * sandbox owns the screen while the test keeps a plain pointer or reference to it, valid just as
 * long as that sandbox lives.
 */
#include "sdk/ads/network_sandboxes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/chartboost_wrapper.h"
#include "sdk/ads/ironsource_wrapper.h"
#include "sdk/ads/kidoz_wrapper.h"
#include "sdk/ads/network_wrappers.h"
#include "sdk/ads/superawesome_wrapper.h"
#include "tests/sdk/ads/ads_fixture.h"

namespace Plumkin::ads_test {
namespace {

using Kind = SuperAwesomeSdk::Kind;

// What a sandbox told the app, as "frame event".
struct Recorder {
  int frame = 0;
  std::vector<std::string> log;
  // The returned callback holds this Recorder's address, so the Recorder must not move and must
  // outlive the SDK it is wired to. The text is copied in, but the frame is read when the event
  // fires: a note made on frame 0 and fired on frame 3 logs "3 closed".
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(std::to_string(frame) + " " + what); };
  }
  // For events that carry a location: the line is put together at the time of the event, so
  // "cached" fired with "level" on frame 1 logs "1 cached level".
  std::function<void(const std::string&)> NoteAt(std::string what) {
    return [this, what](const std::string& location) { Note(what + " " + location)(); };
  }
};

// Interstitials and videos share the words "opened", "closed" and "show failed", so the log can't
// tell them apart; each table row therefore uses one kind of ad.
std::unique_ptr<NetworkSdkStandIn> IronSource(Recorder& r, SandboxAdsSettings s,
                                              std::unique_ptr<SandboxAdScreen> screen) {
  auto sdk = std::make_unique<IronSourceSandbox>(s, std::move(screen));
  auto& e = sdk->events;
  e.interstitialReady = r.Note("ready");
  e.interstitialLoadFailed = r.Note("load failed");
  e.interstitialOpened = r.Note("opened");
  e.interstitialShowSucceeded = r.Note("show succeeded");
  e.interstitialShowFailed = r.Note("show failed");
  e.interstitialClosed = r.Note("closed");
  // One event serves both answers, and its flag picks the word. A load without fill thus logs
  // "unavailable" here and not "load failed".
  e.rewardedVideoAvailabilityChanged = [&r](bool available) { r.Note(available ? "available" : "unavailable")(); };
  e.rewardedVideoOpened = r.Note("opened");
  e.rewardedVideoStarted = r.Note("started");
  e.rewardedVideoEnded = r.Note("ended");
  e.rewardedVideoClosed = r.Note("closed");
  e.rewardedVideoRewarded = r.Note("rewarded");
  e.rewardedVideoShowFailed = r.Note("show failed");
  return sdk;
}

std::unique_ptr<NetworkSdkStandIn> Chartboost(Recorder& r, SandboxAdsSettings s,
                                              std::unique_ptr<SandboxAdScreen> screen) {
  auto sdk = std::make_unique<ChartboostSandbox>(s, std::move(screen));
  auto& e = sdk->events;
  const auto failed = [&r](const std::string& location, const std::string& error) {
    r.Note("load failed " + location + " " + error)();
  };
  // Both kinds get the same handler, so the log shows the location but not the kind of ad.
  e.didCacheInterstitial = e.didCacheRewardedVideo = r.NoteAt("cached");
  e.didFailToLoadInterstitial = e.didFailToLoadRewardedVideo = failed;
  // The SDK asks the app before it shows and waits for this return value; true lets the show go on
  // to "will display".
  e.shouldDisplayInterstitial = e.shouldDisplayRewardedVideo = [&r](const std::string& location) {
    r.Note("should display " + location)();
    return true;
  };
  e.willDisplayVideo = r.NoteAt("will display");
  e.didCompleteRewardedVideo = [&r](const std::string& location, int) { r.Note("complete " + location)(); };
  e.didCloseInterstitial = e.didCloseRewardedVideo = r.NoteAt("close");
  e.didDismissInterstitial = e.didDismissRewardedVideo = r.NoteAt("dismiss");
  return sdk;
}

std::unique_ptr<NetworkSdkStandIn> SuperAwesome(Recorder& r, SandboxAdsSettings s,
                                                std::unique_ptr<SandboxAdScreen> screen) {
  auto sdk = std::make_unique<SuperAwesomeSandbox>(s, std::move(screen));
  // Indexed by the SDK's event number, so the order must follow its event constants: number 4 logs
  // "shown", number 8 "closed". The index isn't checked, and a tenth event would need a word here
  // first.
  static const char* kWords[] = {"loaded",         "empty",   "failed to load", "already loaded", "shown",
                                 "failed to show", "clicked", "ended",          "closed"};
  for (Kind kind : {Kind::Interstitial, Kind::Video}) {
    // The kind is captured by value because the loop variable is gone when events arrive, while
    // the Recorder is captured by reference. The log names the kind and the placement, as in "2
    // video 7 shown".
    sdk->configure(kind, SuperAwesomeSdk::CloseButton::Enabled, [&r, kind](int id, int event) {
      r.Note(std::string(kind == Kind::Video ? "video " : "interstitial ") + std::to_string(id) + " " +
             kWords[event])();
    });
  }
  return sdk;
}

std::unique_ptr<NetworkSdkStandIn> Kidoz(Recorder& r, SandboxAdsSettings s, std::unique_ptr<SandboxAdScreen> screen) {
  auto sdk = std::make_unique<KidozSandbox>(s, std::move(screen));
  auto& e = sdk->events;
  // Each word names the kind of ad, so an event sent to the wrong kind's handler changes the log
  // and fails the row.
  e.interstitialReady = r.Note("interstitial ready");
  e.interstitialNoOffers = r.Note("interstitial no fill");
  e.interstitialLoadFailed = r.Note("interstitial load failed");
  e.interstitialOpen = r.Note("interstitial open");
  e.interstitialClose = r.Note("interstitial close");
  e.rewardedReady = r.Note("rewarded ready");
  e.rewardedNoOffers = r.Note("rewarded no fill");
  e.rewardedLoadFailed = r.Note("rewarded load failed");
  e.rewardedOpen = r.Note("rewarded open");
  e.rewardedVideoStarted = r.Note("rewarded started");
  e.rewardedDone = r.Note("rewarded done");
  e.rewardedClose = r.Note("rewarded close");
  return sdk;
}

using Make = std::unique_ptr<NetworkSdkStandIn> (*)(Recorder&, SandboxAdsSettings, std::unique_ptr<SandboxAdScreen>);
using Call = std::function<void(NetworkSdkStandIn&)>;

// Lets one table hold calls on different SDK classes by wrapping each as a call on their common
// base. The cast down is unchecked, so a row's load and show must name the SDK that its make
// function builds.
template <class Sdk>
Call On(std::function<void(Sdk&)> call) {
  return [call](NetworkSdkStandIn& sdk) { call(static_cast<Sdk&>(sdk)); };
}

// One network's answers from a load on frame 0 and a show on frame 1; the child closes the card
// after frame 2 (watched or early), or never when it is not up.
struct SandboxCase {
  const char* name;
  // Settings in the form "name=value;name=value", handed to SandboxAdsSettings::Parse.
  const char* settings;
  Make make;
  Call load;
  Call show;
  // Has no effect in rows where the card never opens, such as a failed or silent show.
  bool watched;
  // The whole log in order; an event too many, too few or a frame late fails the row.
  std::vector<std::string> expected;
};

class NetworkSandboxesTest : public ::testing::TestWithParam<SandboxCase> {};

// The load comes before the first frame and the show between frames 1 and 2, so their answers are
// logged on frames 1 and 2. Closing the card after frame 2 must log nothing at once: its events
// are expected from frame 3 on, which shows that the sandbox holds them for its next Tick.
TEST_P(NetworkSandboxesTest, AnswersInTheNetworksOwnOrderOnLaterFrames) {
  const SandboxCase& c = GetParam();
  Recorder r;
  auto screen = std::make_unique<HandScreen>();
  // Taken before the screen moves into the SDK, which then owns the card. The SDK is declared
  // after the Recorder and so is destroyed first, while its callbacks still have a Recorder to
  // point to.
  HandScreen& card = *screen;
  auto sdk = c.make(r, SandboxAdsSettings::Parse(c.settings), std::move(screen));
  const auto frame = [&] {
    // Counted up before the Tick, so an event bears the number of the frame that delivers it.
    ++r.frame;
    sdk->Tick(1.0 / 60);
  };
  c.load(*sdk);
  EXPECT_TRUE(r.log.empty()) << "an SDK never answers inside the call";
  frame();
  c.show(*sdk);
  frame();
  // Both are true while a card is up and both false when the show failed, stayed silent or had
  // nothing to show.
  EXPECT_EQ(sdk->CoversApp(), card.IsOpen());
  if (card.IsOpen()) card.Close(c.watched);
  // Frames 3 to 8, enough for the latest expected event, the reward on frame 5, and for a stray
  // one after it to be noticed.
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_EQ(r.log, c.expected);
}

const char* kCard = "load_delay=0;fill=100;show=card";
// Starting this SDK is enough to get a video, so init takes the place of a load in the video rows.
// The interstitial row leaves it out, and its log has no availability events.
const Call kIronSourceStart = On<IronSourceSdk>([](IronSourceSdk& s) { s.init("k"); });
const Call kIronSourceVideo = On<IronSourceSdk>([](IronSourceSdk& s) { s.showRewardedVideo(); });
const Call kChartboostVideoLoad = On<ChartboostSdk>([](ChartboostSdk& s) { s.cacheRewardedVideo("level"); });
const Call kChartboostVideo = On<ChartboostSdk>([](ChartboostSdk& s) { s.showRewardedVideo("level"); });
const Call kSuperAwesomeLoad = On<SuperAwesomeSdk>([](SuperAwesomeSdk& s) { s.load(Kind::Video, 7); });
const Call kSuperAwesomePlay = On<SuperAwesomeSdk>([](SuperAwesomeSdk& s) { s.play(Kind::Video, 7); });
const Call kKidozLoad = On<KidozSdk>([](KidozSdk& s) { s.loadRewardedAd(false); });
const Call kKidozShow = On<KidozSdk>([](KidozSdk& s) { s.showRewarded(); });

// Rows with fill=0 still ask for the show, to pin how each network refuses one that has no ad.
// Chartboost answers such a show with a load failure, INTERNAL, where the empty load itself gave
// NO_AD_FOUND; an ad cached for "level" doesn't serve "menu" either and ends the same way. Kidoz
// also reports a load failure, the other two a failed show. In the rewarded rows, an early close
// differs from a watched one by the missing end, completion or reward event.
INSTANTIATE_TEST_SUITE_P(
    EveryNetwork, NetworkSandboxesTest,
    ::testing::Values(
        // The reward comes two frames after the close; the next video is made ready by itself.
        SandboxCase{"IronSourceVideoWatched",
                    kCard,
                    IronSource,
                    kIronSourceStart,
                    kIronSourceVideo,
                    true,
                    {"1 available", "2 opened", "2 started", "3 ended", "3 closed", "4 available", "5 rewarded"}},
        SandboxCase{"IronSourceVideoClosedEarly",
                    kCard,
                    IronSource,
                    kIronSourceStart,
                    kIronSourceVideo,
                    false,
                    {"1 available", "2 opened", "2 started", "3 closed", "4 available"}},
        SandboxCase{"IronSourceVideoFails",
                    "load_delay=0;show=fail",
                    IronSource,
                    kIronSourceStart,
                    kIronSourceVideo,
                    true,
                    {"1 available", "2 show failed", "3 available"}},
        SandboxCase{"IronSourceNoVideo",
                    "load_delay=0;fill=0",
                    IronSource,
                    kIronSourceStart,
                    kIronSourceVideo,
                    true,
                    {"1 unavailable", "2 show failed"}},
        SandboxCase{"IronSourceInterstitial",
                    kCard,
                    IronSource,
                    On<IronSourceSdk>([](IronSourceSdk& s) { s.loadInterstitial(); }),
                    On<IronSourceSdk>([](IronSourceSdk& s) { s.showInterstitial(); }),
                    false,
                    {"1 ready", "2 opened", "2 show succeeded", "3 closed"}},
        SandboxCase{"ChartboostVideoWatched",
                    kCard,
                    Chartboost,
                    kChartboostVideoLoad,
                    kChartboostVideo,
                    true,
                    {"1 cached level", "2 should display level", "2 will display level", "3 complete level",
                     "3 close level", "3 dismiss level"}},
        SandboxCase{
            "ChartboostVideoClosedEarly",
            kCard,
            Chartboost,
            kChartboostVideoLoad,
            kChartboostVideo,
            false,
            {"1 cached level", "2 should display level", "2 will display level", "3 close level", "3 dismiss level"}},
        SandboxCase{"ChartboostNoFill",
                    "load_delay=0;fill=0",
                    Chartboost,
                    kChartboostVideoLoad,
                    kChartboostVideo,
                    true,
                    {"1 load failed level NO_AD_FOUND", "2 load failed level INTERNAL"}},
        SandboxCase{"ChartboostInterstitialOtherLocation",
                    kCard,
                    Chartboost,
                    On<ChartboostSdk>([](ChartboostSdk& s) { s.cacheInterstitial("level"); }),
                    On<ChartboostSdk>([](ChartboostSdk& s) { s.showInterstitial("menu"); }),
                    true,
                    {"1 cached level", "2 load failed menu INTERNAL"}},
        SandboxCase{"SuperAwesomeWatched",
                    kCard,
                    SuperAwesome,
                    kSuperAwesomeLoad,
                    kSuperAwesomePlay,
                    true,
                    {"1 video 7 loaded", "2 video 7 shown", "3 video 7 ended", "3 video 7 closed"}},
        SandboxCase{"SuperAwesomeClosedEarly",
                    kCard,
                    SuperAwesome,
                    kSuperAwesomeLoad,
                    kSuperAwesomePlay,
                    false,
                    {"1 video 7 loaded", "2 video 7 shown", "3 video 7 closed"}},
        SandboxCase{"SuperAwesomeNoFill",
                    "load_delay=0;fill=0",
                    SuperAwesome,
                    kSuperAwesomeLoad,
                    kSuperAwesomePlay,
                    true,
                    {"1 video 7 empty", "2 video 7 failed to show"}},
        SandboxCase{"SuperAwesomeFails",
                    "load_delay=0;show=fail",
                    SuperAwesome,
                    kSuperAwesomeLoad,
                    kSuperAwesomePlay,
                    true,
                    {"1 video 7 loaded", "2 video 7 failed to show"}},
        SandboxCase{
            "KidozWatched",
            kCard,
            Kidoz,
            kKidozLoad,
            kKidozShow,
            true,
            {"1 rewarded ready", "2 rewarded open", "2 rewarded started", "3 rewarded done", "3 rewarded close"}},
        SandboxCase{"KidozClosedEarly",
                    kCard,
                    Kidoz,
                    kKidozLoad,
                    kKidozShow,
                    false,
                    {"1 rewarded ready", "2 rewarded open", "2 rewarded started", "3 rewarded close"}},
        SandboxCase{"KidozNoFill",
                    "load_delay=0;fill=0",
                    Kidoz,
                    kKidozLoad,
                    kKidozShow,
                    true,
                    {"1 rewarded no fill", "2 rewarded load failed"}},
        // A silent network never says anything about the show: the app's failsafe must end it.
        SandboxCase{
            "KidozSilent", "load_delay=0;show=silent", Kidoz, kKidozLoad, kKidozShow, true, {"1 rewarded ready"}},
        SandboxCase{"KidozInterstitial",
                    kCard,
                    Kidoz,
                    On<KidozSdk>([](KidozSdk& s) { s.loadInterstitialAd(false); }),
                    On<KidozSdk>([](KidozSdk& s) { s.showInterstitial(); }),
                    true,
                    {"1 interstitial ready", "2 interstitial open", "3 interstitial close"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Four ticks of 0.1 s make 0.4 s, short of the 0.5 s delay, so no answer may have come. Two more
// make 0.6 s, so the result doesn't hang on how five additions of 0.1 round. The single entry also
// shows that the sixth tick brings no second answer.
TEST(NetworkSandboxTest, ALoadAnswersOnceItsDelayHasPassed) {
  NetworkSandbox sandbox(SandboxAdsSettings::Parse("load_delay=0.5;fill=100"), std::make_unique<HandScreen>());
  std::vector<bool> answers;
  sandbox.Load([&](bool filled) { answers.push_back(filled); });
  for (int i = 0; i < 4; ++i) sandbox.Tick(0.1);
  EXPECT_TRUE(answers.empty());
  sandbox.Tick(0.1);
  sandbox.Tick(0.1);
  EXPECT_EQ(answers, std::vector<bool>{true});
}

}  // namespace
}  // namespace Plumkin::ads_test

namespace Plumkin::ads_test {
namespace {

// The outside networks over their sandboxes, as the desktop game runs them: one network serving
// a rewarded video at the watch-ad button, its cards closed by the test.
class SandboxNetworksTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // Has to follow the base SetUp, which registers instant networks under some of the same names.
    // The sandbox takes ownership of the screen it gets, and screen_ points to the last one made.
    RegisterNetworkSandboxes([this] {
      auto screen = std::make_unique<HandScreen>();
      screen_ = screen.get();
      return screen;
    });
    // A constant draw keeps choices made by draw the same in each run.
    AdServices::SetDrawSource([] { return 0; });
  }
  void TearDown() override {
    // The sandbox factory captures this fixture, so it is replaced before the fixture is
    // destroyed.
    RegisterNetworkWrappers();  // back to the silent stand-ins
    AdsTest::TearDown();
  }
  // Hides the base Start and can be called repeatedly in one test. Reset drops the earlier
  // services and with them their screens, so screen_ is cleared too. The sandbox text travels as
  // the network's "key3" and goes into the JSON as it is, so it must not need escaping.
  void Start(int id, const std::string& sandbox) {
    AdServices::Reset();
    screen_ = nullptr;
    Configure("[" + Location("watch_ad_button", Ad(id, "9", "video")) + "]",
              "[" + Network(id, R"("key1":"k1","key2":"k2","key3":")" + sandbox + "\"") + "]",
              R"("ad_reward_time":30)");
    AdServices::Init();
    for (int i = 0; i < 5; ++i) Tick();
  }
  // Empty until the show reports, which keeps "no answer yet" apart from "not paid".
  std::optional<bool> outcome_;
  HandScreen* screen_ = nullptr;
};

// Sixteen runs, four networks by four endings. Of these only the card watched to its end may pay.
TEST_F(SandboxNetworksTest, EveryNetworkPaysOnlyAVideoWatchedToTheEnd) {
  struct Case {
    const char* show;
    // Empty also means that no card is expected on screen at all.
    std::optional<bool> close;  // the child closes the card: watched or early
    bool paid;
  };
  for (int id : {AdService::SERVICE_IRONSOURCE, AdService::SERVICE_CHARTBOOST, AdService::SERVICE_SUPER_AWESOME,
                 AdService::SERVICE_KIDOZ}) {
    for (const Case c :
         {Case{"card", true, true}, Case{"card", false, false}, Case{"fail", {}, false}, Case{"silent", {}, false}}) {
      const std::string what = std::to_string(id) + " " + c.show;
      Start(id, std::string("load_delay=0;fill=100;show=") + c.show);
      ASSERT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_WATCH_AD_BUTTON)) << what;
      // Without this the answer of the previous run would still be there and could pass for this
      // one's.
      outcome_.reset();
      ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_WATCH_AD_BUTTON, [this](bool done) { outcome_ = done; }));
      // A card stays up as long as the child looks at it: the show-lock failsafe waits.
      Run(8);
      // Where no card is expected, the show must have reported by now, since no further frames
      // follow before the last check. For "silent", with no event from the network, that report
      // has to come from the failsafe.
      EXPECT_EQ(screen_ && screen_->IsOpen(), c.close.has_value()) << what;
      if (c.close) {
        EXPECT_FALSE(outcome_.has_value()) << what;
        screen_->Close(*c.close);
        // Short frames matter here: a reward may follow some frames after the close, and the
        // default 0.25 s step would give just four frames in this second.
        Run(1, 1.0 / 60);
      }
      // An empty outcome differs from false, so a show that never reports fails even where no pay
      // is expected.
      EXPECT_EQ(outcome_, std::optional<bool>(c.paid)) << what;
    }
  }
}

TEST_F(SandboxNetworksTest, ANetworkWithoutSandboxSettingsStaysSilent) {
  Start(AdService::SERVICE_KIDOZ, "");
  // Five seconds is well inside the load timeout, so an unanswered slot must still be loading.
  Run(5);
  EXPECT_EQ(AdServices::values().unique_ads.at(0)->state, AdData::STATE_LOADING);
  // The wrapper cast holds because Kidoz is the one network configured; the null result shows that
  // its SDK isn't the sandbox class.
  EXPECT_EQ(dynamic_cast<KidozSandbox*>(&static_cast<KidozWrapper&>(*AdServices::values().ad_services.at(0)).sdk()),
            nullptr);
}

}  // namespace
}  // namespace Plumkin::ads_test
