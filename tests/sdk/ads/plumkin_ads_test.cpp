/*
 * Runs the own ad network in one process and checks what reaches the native side and what comes
 * back. A test usually makes a simulator, hands JSON settings to Configure, starts AdServices and
 * then steps frames: outgoing calls are recorded as text in the simulator's calls list, and
 * answers are queued as messages that a later frame delivers, which moves the slots and the show
 * state. AdServices, PlumkinAds and the native bridge hold static state, so the fixture resets
 * them around each test. The simulator has to exist before the network starts, or its calls find
 * no native library. Derived fixtures add the panel controller and the desktop sandboxes on top of
 * the same frame loop.
 */
#include "sdk/ads/plumkin_ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/paths.h"
#include "engine/platform/platform_pump.h"
#include "engine/render/render_components.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/interface.h"
#include "sdk/ads/network_sandboxes.h"
#include "sdk/ads/network_wrappers.h"
#include "sdk/ads/panel_ad_controller.h"
#include "sdk/ads/plumkin_native_simulator.h"
#include "sdk/ads/plumkin_wrapper.h"
#include "tests/sdk/ads/ads_fixture.h"

namespace Plumkin::ads_test {
namespace {

using Ads::PlumkinAdsEvent;
using Ads::Utils;
using Id = PlumkinAdsEvent::eventId;

// A fragment of a JSON object without its braces, given to Configure as the last argument. The
// pieces are joined by the language into one string, so each piece but the last must end with a
// comma. The tests look for these values in the recorded calls: 60 comes back as
// setCacheIdleTimeout(60) and 7 as setCappingPerGame(7).
constexpr const char* kPlumkinSettings =
    R"("ad_reward_time":30,"plumkin_ads_cache_idle_timeout":60,"plumkin_ads_speed_test_packet_url":"https://speed.test/p",)"
    R"("plumkin_ads_install_tracking_url":"https://installs.test/t","plumkin_ads_singular_enabled":true,)"
    R"("plumkin_ads_capping_by_game_limit":7)";

// The own network end to end: the wrapper and facade over the Android variant, whose calls go
// through the engine's native bridge to the desktop simulator of the native library, whose
// answers come back as named messages to the SDK's scene object.
class PlumkinAdsTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // Static state is cleared before the scene is built, because the facade component added below
    // becomes part of the state that PlumkinAds::Reset would wipe.
    engine::NativeBridge::Reset();
    PlumkinAds::Reset();
    runtime_ = std::make_unique<engine::Runtime>();
    engine::InstallPlatformPump();
    // Native messages are addressed to a scene object by name, so this object must carry the name
    // the SDK registers its callbacks under, or no answer would arrive.
    sdk_object_ = engine::CreateGameObject(Utils::PLUMKIN_ADS_OBJECT_NAME);
    facade_ = sdk_object_->AddComponent<PlumkinAds>();
    PlumkinWrapper::Register();
    // A fixed draw makes any selection that depends on it come out the same in every run.
    AdServices::SetDrawSource([] { return 0; });
  }
  // Takes things down in roughly the reverse order: the coordinator goes first, while the runtime
  // and the simulator still exist. Destroying the runtime ends the scene, so sdk_object_ and
  // facade_ must not be used after that line.
  void TearDown() override {
    AdServices::Reset();
    runtime_.reset();
    simulator_.reset();
    PlumkinAds::Reset();
    engine::NativeBridge::Reset();
    AdsTest::TearDown();
  }

  // A new run of the app for the next case of a table.
  void Restart() {
    // The runtime, the scene object and the clock carry on across a restart. Only the network's
    // state, the simulator and the collected outcomes start afresh; outcomes_ must be emptied
    // because the cases compare the whole vector.
    AdServices::Reset();
    simulator_.reset();
    outcomes_.clear();
    PlumkinAds::Reset();
    // The facade component is not created again here, so the instance pointer is set by hand after
    // Reset.
    PlumkinAds::instance = facade_;
  }
  // Call this before starting the network, since getInstance is the first thing the start asks of
  // the native side. A second call without Restart would build the new simulator while the old one
  // still exists, as the assignment destroys the old one only afterwards.
  void Simulate(PlumkinSimulatorBehaviour behaviour = {}) {
    simulator_ = std::make_unique<PlumkinNativeSimulator>(std::move(behaviour));
  }
  // Network 17 serving these ads at "watch_ad_button", configured but not started.
  void Configure17(const std::string& ads, const std::string& keyword = "watch_ad_button") {
    Configure("[" + Location(keyword, ads) + "]", "[" + Network(17, R"("allow_no_comp":true)") + "]", kPlumkinSettings);
  }
  // Returns with the first load answers already handled, so a test can assert slot states at once:
  // loaded with the simulator's default behaviour, empty when fill is false, still loading when
  // there is no simulator.
  void Start17(const std::string& ads, const std::string& keyword = "watch_ad_button") {
    Configure17(ads, keyword);
    AdServices::Init();
    Step();  // the configuration is read and the network started
    Step();  // the slots are loaded
    Step();  // the native side's answers arrive
  }
  // One frame as the app runs it: the pump delivers the native messages, the scene's components
  // update, and the coordinator ticks.
  void Step(double seconds = 1.0 / 60) {
    // The order matters: time moves first, Tick then delivers waiting messages, and the
    // coordinator comes last. A message queued while the coordinator updates is therefore seen no
    // earlier than the next frame.
    now_ += seconds;
    runtime_->Tick(static_cast<float>(seconds));
    AdServices::Update();
  }
  void Steps(double seconds, double step = 0.25) {
    // Runs whole frames and rounds up: 0.3 seconds at the default step gives two frames, or 0.5
    // seconds. The small tolerance stops a rounding error from adding a frame: ten additions of
    // 0.1 give slightly less than 1, which would otherwise start an eleventh frame.
    for (double t = 0; t + 1e-9 < seconds; t += step) Step(step);
  }
  // Finds the network by its dynamic type among the running services. If its start failed there is
  // none, and the exception makes the test fail with a message instead of going on with a null
  // pointer.
  static PlumkinWrapper& Wrapper() {
    for (auto& service : AdServices::values().ad_services) {
      if (auto* wrapper = dynamic_cast<PlumkinWrapper*>(service.get())) return *wrapper;
    }
    throw std::runtime_error("no own network");
  }
  // Returns the first slot of the type, so a test that looks slots up here should configure each
  // type once. An unknown type throws, as in Wrapper.
  static AdData& Slot(const std::string& type) {
    for (auto& slot : AdServices::values().unique_ads) {
      if (slot->type == type) return *slot;
    }
    throw std::runtime_error("no slot " + type);
  }
  // The return value only says whether a full-screen show began. How it ended arrives later
  // through the callback into outcomes_, so a show can return true and still add false.
  bool Show() {
    return AdServices::ShowAd(AdLocation::KEYWORD_WATCH_AD_BUTTON, [this](bool done) { outcomes_.push_back(done); });
  }
  // The native methods called so far, without their arguments.
  std::vector<std::string> Methods() const {
    std::vector<std::string> methods;
    // Cuts each record at its first bracket: "setCacheIdleTimeout(60)" becomes
    // "setCacheIdleTimeout". A record without a bracket is kept whole, because find then returns
    // npos.
    for (const std::string& call : simulator_->calls) methods.push_back(call.substr(0, call.find('(')));
    return methods;
  }
  // Matches the whole record, arguments included, and tells one call from two, which the
  // simulator's yes-or-no Called cannot.
  std::size_t Count(const std::string& call) const {
    return static_cast<std::size_t>(std::count(simulator_->calls.begin(), simulator_->calls.end(), call));
  }

  std::unique_ptr<engine::Runtime> runtime_;
  // Null until Simulate is called, so Methods and Count may be used only after it.
  std::unique_ptr<PlumkinNativeSimulator> simulator_;
  engine::GameObject* sdk_object_ = nullptr;
  PlumkinAds* facade_ = nullptr;
  // One entry for each finished show, in order, true when it was completed. While a show is still
  // running nothing has been added.
  std::vector<bool> outcomes_;
};

TEST(PlumkinBridgeTableTest, NamesTheNativeMethodsAndChecksArguments) {
  std::vector<std::string_view> names;
  for (const BridgeOperation& op : BRIDGE_OPERATIONS) names.push_back(op.name);
  std::sort(names.begin(), names.end());
  // Sorting puts equal names side by side, so reaching the end here proves that no two operations
  // share a name.
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  for (const auto& [op, native] :
       std::vector<std::pair<BridgeOp, std::string>>{{BridgeOp::SetCacheIdleTimeout, "setCacheIdleTimeout"},
                                                     {BridgeOp::LoadInterstitial, "loadInterstitial"},
                                                     {BridgeOp::InterstitialVideoDuration, "interstitialVideoDuration"},
                                                     {BridgeOp::Print, "print"}}) {
    EXPECT_EQ(Operation(op).NativeName(), native);
  }
  // Arguments are checked by number and by type: ShowPanel takes a bool and does not accept the
  // integer 1 in its place, Print refuses a single string because it needs two, and the callback
  // registration refuses an empty list.
  EXPECT_NO_THROW(CheckBridgeArgs(Operation(BridgeOp::ShowPanel), {true}));
  EXPECT_THROW(CheckBridgeArgs(Operation(BridgeOp::ShowPanel), {1}), std::invalid_argument);
  EXPECT_THROW(CheckBridgeArgs(Operation(BridgeOp::Print), {std::string("tag")}), std::invalid_argument);
  EXPECT_THROW(CheckBridgeArgs(Operation(BridgeOp::SetPanelEventCallbacks), {}), std::invalid_argument);
}

TEST_F(PlumkinAdsTest, StartsTheNativeLibraryWithItsCallbackNamesAndTheConfiguration) {
  // The user is marked as older because a child's start does not send the configured install
  // tracking URL, while this test expects the full configuration.
  SavedData::SetInt(AdServices::KEY_AGE_OVER_LIMIT, 1);
  Simulate();
  Start17(Ad(17, "v", "video"));
  ASSERT_EQ(Wrapper().state, AdService::STATE_ENABLED);
  const std::vector<std::string>& calls = simulator_->calls;
  // Stops the test before the fixed indexes below could read past the end of the list.
  ASSERT_GE(calls.size(), 6u);
  // Fixes the order of the start: the instance is fetched first, then the callback names are
  // registered, so they are known to the native side before init and any load.
  EXPECT_EQ(calls[0], "getInstance(sim-activity)");
  EXPECT_EQ(calls[1],
            "setStaticEvents(Plumkin, OnInterstitialLoadedCallback, OnInterstitialOpenedCallback, "
            "OnInterstitialClickedCallback, OnInterstitialClosedCallback, OnInterstitialNoFillCallback, "
            "OnInterstitialErrorCallback)");
  EXPECT_EQ(calls[2],
            "setVideoInterstitialEvents(Plumkin, OnInterstitialVideoLoadedCallback, OnInterstitialVideoOpenedCallback, "
            "OnInterstitialVideoClosedCallback, OnInterstitialVideoCompletedCallback, "
            "OnInterstitialVideoClickedCallback, OnInterstitialVideoNoFillCallback, OnInterstitialVideoErrorCallback)");
  EXPECT_EQ(calls[3],
            "setVideoEvents(Plumkin, OnRewardedVideoLoadedCallback, OnRewardedVideoOpenedCallback, "
            "OnRewardedVideoClosedCallback, OnRewardedVideoCompletedCallback, OnRewardedVideoClickedCallback, "
            "OnRewardedVideoNoFillCallback, OnRewardedVideoErrorCallback)");
  EXPECT_EQ(calls[4],
            "setPanelEvents(Plumkin, OnPanelLoadedCallback, OnPanelShowCallback, OnPanelClickCallback, "
            "OnPanelNoFillCallback, OnPanelErrorCallback)");
  EXPECT_EQ(calls[5], "setProductionAppIdRequest(Plumkin, RequestProductionAppId)");

  const std::vector<std::string> methods = Methods();
  // Six calls come before the settings: getInstance and five registrations. The settings then take
  // indexes 6 to 43, which is 38 names, and init must follow directly at index 44. A setting added
  // to the start changes both the list and the number 38.
  const std::vector<std::string> configuration(methods.begin() + 6, methods.begin() + 6 + 38);
  EXPECT_EQ(configuration, (std::vector<std::string>{"setDebugMode",
                                                     "setCacheIdleTimeout",
                                                     "setCacheFailedTimeout",
                                                     "setCacheHandleTimeout",
                                                     "setConnectionSpeedLimit",
                                                     "setConnectionTimeout",
                                                     "setSpeedTestPacketUrl",
                                                     "setSpeedTestPacketSize",
                                                     "setVastUrl",
                                                     "setCacheStaticLimit",
                                                     "setCacheVideoLimit",
                                                     "setCachePanelLimit",
                                                     "setAutoCacheStaticState",
                                                     "setAutoCacheVideoState",
                                                     "setAutoCachePanelState",
                                                     "setInstallTrackingUrl",
                                                     "setPlatformName",
                                                     "setCloseableVideo",
                                                     "interstitialVideoDuration",
                                                     "setSingularEnabled",
                                                     "setCampaignCappingState",
                                                     "setCreativeCappingState",
                                                     "setGameCappingState",
                                                     "setCampaignInRowCappingState",
                                                     "setCreativeInRowCappingState",
                                                     "setGameInRowCappingState",
                                                     "setCampaignMaxLoadsCappingState",
                                                     "setCreativeMaxLoadsCappingState",
                                                     "setGameMaxLoadsCappingState",
                                                     "setCampaignsCappedByAdType",
                                                     "setCreativeCappedByAdType",
                                                     "setGamesCappedByAdType",
                                                     "setCampaignsInRowLimit",
                                                     "setCreativeInRowLimit",
                                                     "setGameInRowLimit",
                                                     "setCappingPerCampaign",
                                                     "setCappingPerCreative",
                                                     "setCappingPerGame"}));
  EXPECT_EQ(methods.at(6 + 38), "init");
  EXPECT_TRUE(simulator_->Called("setCacheIdleTimeout(60)"));
  EXPECT_TRUE(simulator_->Called("setSpeedTestPacketUrl(https://speed.test/p)"));
  EXPECT_TRUE(simulator_->Called("setDebugMode(false)"));
  EXPECT_TRUE(simulator_->Called("setCappingPerGame(7)"));
  EXPECT_TRUE(simulator_->Called("init(sim-context)"));
  EXPECT_TRUE(simulator_->Called("loadRewardedVideo(sim-context)"));
}

// What leaves the app through the own network for a child and for an older user.
TEST_F(PlumkinAdsTest, AChildIsNeverTrackedAndAnOlderUserKeepsEveryCall) {
  // Each case pairs the saved age flag with what may leave the app. The expectations are given as
  // values so that both users run through the same checks, and a call that must be absent is
  // tested as well as one that must be present.
  struct Case {
    bool over_age;
    bool tracking_url_set;
    const char* singular;
    bool install_hit;
  };
  for (const Case c :
       {Case{false, false, "setSingularEnabled(false)", false}, Case{true, true, "setSingularEnabled(true)", true}}) {
    Restart();
    SavedData::SetInt(AdServices::KEY_AGE_OVER_LIMIT, c.over_age ? 1 : 0);
    Simulate();
    Start17(Ad(17, "v", "video"));
    EXPECT_EQ(simulator_->Called("setInstallTrackingUrl(https://installs.test/t)"), c.tracking_url_set) << c.over_age;
    EXPECT_TRUE(simulator_->Called(c.singular)) << c.over_age;
    const auto& hits = simulator_->hits;
    // Calling rfind with position 0 can match only at the start, so this asks whether any hit's
    // text begins with "install".
    EXPECT_EQ(
        std::any_of(hits.begin(), hits.end(), [](const NetworkHit& h) { return h.what.rfind("install", 0) == 0; }),
        c.install_hit)
        << c.over_age;
    EXPECT_TRUE(simulator_->Called("loadRewardedVideo(sim-context)")) << c.over_age;  // ads still load
    // Two separate conditions: no hit for a child carries an advertising id, and the id is not
    // even read. The second would catch an id that was read but not sent.
    const bool identified =
        std::any_of(hits.begin(), hits.end(), [](const NetworkHit& h) { return !h.advertising_id.empty(); });
    EXPECT_EQ(identified, c.over_age) << c.over_age;
    EXPECT_EQ(simulator_->advertising_id_reads > 0, c.over_age) << c.over_age;
  }
}

TEST_F(PlumkinAdsTest, OneVideoServesBothVideoSlotsAndARewardedShowCompletes) {
  PlumkinSimulatorBehaviour behaviour;
  // With no fill both slots begin empty, so only the message queued by hand below can load them.
  behaviour.fill = false;
  Simulate(behaviour);
  Start17(Ad(17, "v", "video", 100, 1) + "," + Ad(17, "iv", "interstitial_video", 100, 2, 2));
  ASSERT_EQ(Slot("video").state, AdData::STATE_EMPTY);  // both answered "no fill"
  ASSERT_EQ(Slot("interstitial_video").state, AdData::STATE_EMPTY);

  // The loaded message names no slot. One rewarded video answers for both types, and this single
  // message must therefore load both.
  engine::NativeBridge::QueueMessage("Plumkin", simulator_->CallbackName(Id::REWARDED_VIDEO_LOADED), "");
  Step();
  EXPECT_EQ(Slot("video").state, AdData::STATE_LOADED);
  EXPECT_EQ(Slot("interstitial_video").state, AdData::STATE_LOADED);

  simulator_->behaviour.fill = true;
  ASSERT_TRUE(Show());
  // Both slots are empty before another frame runs, because the show uses up the one video they
  // share.
  EXPECT_EQ(Slot("video").state, AdData::STATE_EMPTY);
  EXPECT_EQ(Slot("interstitial_video").state, AdData::STATE_EMPTY);
  EXPECT_TRUE(simulator_->Called("showRewardedVideo(sim-context)"));
  Step();  // opened, completed and closed arrive
  Step();
  EXPECT_EQ(outcomes_, std::vector<bool>{true});
  EXPECT_EQ(AdServices::values().rewarded_videos_shown, 1);
}

TEST_F(PlumkinAdsTest, APanelShowAnswersFalseAndKeepsItsSlotLoaded) {
  Simulate();
  Start17(Ad(17, "p", "panel"), "start_panel");
  ASSERT_EQ(Slot("panel").state, AdData::STATE_LOADED);
  ASSERT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_START_PANEL));
  // False here does not mean that the panel failed, since showPanel has been called. A panel takes
  // no full-screen lock, so the wrapper and the coordinator stay enabled and the slot stays loaded
  // for another use.
  EXPECT_FALSE(AdServices::ShowAd(AdLocation::KEYWORD_START_PANEL, nullptr));
  EXPECT_TRUE(simulator_->Called("showPanel(sim-activity, sim-context, true)"));
  EXPECT_EQ(Slot("panel").state, AdData::STATE_LOADED);
  EXPECT_EQ(Wrapper().state, AdService::STATE_ENABLED);
  EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
  Step();  // the panel's "show" event is tracked but counted as no full-screen show
  EXPECT_EQ(AdServices::total_shown, 0);
  AdServices::HidePanelAd(false);
  EXPECT_TRUE(simulator_->Called("hidePanel(sim-activity, sim-context, false)"));
}

TEST_F(PlumkinAdsTest, ATimedOutShowIsLeftToTheFailsafeAndOtherErrorsEndIt) {
  // The number says how long the show must survive its error. Zero also selects the branch, so the
  // waiting checks run for the timeout case only.
  struct Case {
    const char* error;
    double still_showing_after;  // seconds; 0: ended on the frame the error arrived
  };
  for (const Case c : {Case{"TIMEOUT_ERROR: no answer", 4.0}, Case{"SERVER_ERROR", 0.0}}) {
    Restart();
    PlumkinSimulatorBehaviour behaviour;
    behaviour.show_error = c.error;
    Simulate(behaviour);
    Start17(Ad(17, "i", "interstitial"));
    ASSERT_TRUE(Show()) << c.error;
    Step();  // the error arrives
    Step();
    if (c.still_showing_after > 0) {
      // Two frames of 1/60 second and sixteen of 0.25 put this about 4.03 seconds after the show,
      // which must still be held. Six more frames bring it to about 5.53 seconds, so the failsafe
      // has to act between the two.
      Steps(c.still_showing_after);
      EXPECT_EQ(Wrapper().state, AdService::STATE_SHOWING_AD) << c.error;
      EXPECT_TRUE(outcomes_.empty()) << c.error;
      Steps(1.5);
    }
    EXPECT_EQ(Wrapper().state, AdService::STATE_ENABLED) << c.error;
    EXPECT_EQ(outcomes_, std::vector<bool>{false}) << c.error;
  }
}

TEST_F(PlumkinAdsTest, LoadsAndShowsWaitForInitButSettingsGoOutBefore) {
  Simulate();
  // Creates the bridge without calling the native init, which is the state where loads and shows
  // are held back but settings pass.
  PlumkinAds::InitNativeBridge();
  PlumkinAds::Forward(BridgeOp::LoadInterstitial);
  PlumkinAds::Forward(BridgeOp::ShowPanel, {true});
  PlumkinAds::Forward(BridgeOp::SetDebugMode, {true});
  // These early calls are dropped, not kept for later: after Init the load count is 1, from the
  // second Forward alone, where a queue would have made it 2.
  EXPECT_EQ(Count("loadInterstitial(sim-context)"), 0u);
  EXPECT_FALSE(simulator_->Called("showPanel(sim-activity, sim-context, true)"));
  EXPECT_TRUE(simulator_->Called("setDebugMode(true)"));
  PlumkinAds::Init();
  // The repeated Init must do nothing; the count of native init calls below shows that it ran
  // once.
  PlumkinAds::Init();
  PlumkinAds::Forward(BridgeOp::LoadInterstitial);
  EXPECT_EQ(Count("init(sim-context)"), 1u);
  EXPECT_EQ(Count("loadInterstitial(sim-context)"), 1u);
  PlumkinAds::Forward(BridgeOp::Print, {std::string("tag"), std::string("hello")});
  EXPECT_TRUE(simulator_->Called("print(tag, hello)"));
}

TEST_F(PlumkinAdsTest, WithoutANativeLibraryEveryCallIsSkippedAndSlotsTimeOut) {
  // Simulate is left out on purpose. The network still becomes enabled, but no answer can come, so
  // its slot stays in loading.
  Start17(Ad(17, "i", "interstitial"));
  EXPECT_EQ(Wrapper().state, AdService::STATE_ENABLED);
  EXPECT_EQ(Slot("interstitial").state, AdData::STATE_LOADING);
  // Forty-two frames carry the slot past its load timeout, which empties it and counts the failure
  // as its first attempt.
  Steps(10.5);
  EXPECT_EQ(Slot("interstitial").state, AdData::STATE_EMPTY);
  EXPECT_EQ(Slot("interstitial").attempt, 1);
}

TEST_F(PlumkinAdsTest, ALibraryThatHandsOutNoBridgeFailsTheNetworksStart) {
  PlumkinSimulatorBehaviour behaviour;
  // Unlike a run with no library at all, where the network stays enabled, a library that is
  // present but returns no bridge makes the start fail. The service is then absent from the list
  // and the failure is logged.
  behaviour.hands_out_bridge = false;
  Simulate(behaviour);
  Start17(Ad(17, "i", "interstitial"));
  EXPECT_TRUE(AdServices::values().ad_services.empty());
  EXPECT_TRUE(std::any_of(log_.begin(), log_.end(), [](const std::string& line) {
    return line.find("Failed to add ad service ID: ") != std::string::npos;
  }));
}

TEST_F(PlumkinAdsTest, TheProductionAppIdRequestIsAnswered) {
  Simulate();
  Start17(Ad(17, "i", "interstitial"));
  simulator_->RequestProductionAppId();
  // The request travels as a message like the other native answers, so the reply can be checked
  // only after a frame has delivered it.
  Step();
  EXPECT_TRUE(simulator_->Called("setProductionAppId(2104)"));
}

TEST_F(PlumkinAdsTest, TheIosVariantKeepsOneCallbackPerEventAndTheyReachTheListeners) {
  auto ios = std::make_unique<PlumkinAdsIOS>();
  // SetVariant takes ownership, so the plain pointer is taken before the move. It stays valid
  // while this variant is installed.
  PlumkinAdsIOS* variant = ios.get();
  PlumkinAds::SetVariant(std::move(ios));
  PlumkinAds::InitNativeBridge();
  std::vector<std::pair<Id, std::string>> seen;
  for (Id id : {Id::INTERSTITIAL_ERROR, Id::INTERSTITIAL_VIDEO_OPENED, Id::REWARDED_VIDEO_LOADED, Id::PANEL_ERROR}) {
    PlumkinAds::Event(id).Add([&seen](const PlumkinAdsEvent& event) { seen.emplace_back(event.id, event.data); });
  }
  // Every callback is fired in the order it is stored, but only four event ids have listeners.
  // Four entries in exactly this order show that each of those callbacks raises its own event,
  // once, with its text unchanged.
  for (const auto& callback : variant->event_callbacks) {
    ASSERT_TRUE(callback);
    callback("message");
  }
  EXPECT_EQ(seen, (std::vector<std::pair<Id, std::string>>{{Id::INTERSTITIAL_ERROR, "message"},
                                                           {Id::INTERSTITIAL_VIDEO_OPENED, "message"},
                                                           {Id::REWARDED_VIDEO_LOADED, "message"},
                                                           {Id::PANEL_ERROR, "message"}}));
  // The request for the app id has a callback of its own outside event_callbacks, so the loop
  // above does not cover it.
  ASSERT_TRUE(variant->OnProductionAppIdRequest);
}

TEST(PlumkinAdsEventListTest, ListenersAddedAndRemovedFromManyThreadsAllLand) {
  PlumkinAdsEventList list;
  std::vector<std::thread> threads;
  std::atomic<int> calls{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        // Four threads keep 200 listeners each, so 800 must remain. Adding and removing a second
        // listener each time mixes both operations across threads; a lost Add, or a Remove that
        // took the wrong entry, would leave fewer.
        const auto kept = list.Add([&calls](const PlumkinAdsEvent&) { ++calls; });
        const auto dropped = list.Add([](const PlumkinAdsEvent&) {});
        list.Remove(dropped);
        (void)kept;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Listeners run only here, after all threads have been joined, so one call each gives exactly
  // the number of kept listeners.
  list.Invoke(PlumkinAdsEvent(Id::PANEL_SHOW, ""));
  EXPECT_EQ(calls.load(), 800);
}

// The panel controller on a screen, over the own network.
class PanelAdControllerTest : public PlumkinAdsTest {
 protected:
  // The flag is set after the component is added but before the next frame, which is early enough
  // for the controller to follow it. The scene holds the controller, so the pointer must not be
  // used once its object is destroyed.
  PanelAdController* Place(bool auto_show = true) {
    auto* controller = engine::CreateGameObject("Screen")->AddComponent<PanelAdController>();
    controller->autoShow = auto_show;
    return controller;
  }
};

TEST_F(PanelAdControllerTest, AScreenOpenedBeforeTheConfigurationShowsItsPanelOnTheFirstFrameOneIsReady) {
  Simulate();
  PanelAdController* controller = Place();
  AdServices::Init();
  Steps(2);  // no configuration yet
  EXPECT_EQ(controller->state, PanelAdController::STATE_WAITING);
  Configure17(Ad(17, "p", "panel"), "start_panel");
  // Ten frames are the limit for the panel to appear. The check after the loop fails the test if
  // they run out with the controller still waiting.
  for (int frame = 0; frame < 10 && controller->state != PanelAdController::STATE_SHOWING; ++frame) {
    Step();
    // The panel's load answer arrives at the start of a frame and the controller asks later in
    // that frame: no frame ends with a panel ready and the controller still waiting.
    if (AdServices::CanShowAd(AdLocation::KEYWORD_START_PANEL)) {
      EXPECT_EQ(controller->state, PanelAdController::STATE_SHOWING) << frame;
    }
  }
  EXPECT_EQ(controller->state, PanelAdController::STATE_SHOWING);
  EXPECT_EQ(Count("showPanel(sim-activity, sim-context, true)"), 1u);
  Steps(1);
  EXPECT_EQ(Count("showPanel(sim-activity, sim-context, true)"), 1u);  // asked once
  // Destroying the screen is enough to hide the panel: the controller sends hidePanel as it goes,
  // and the frame that follows lets this happen.
  engine::Destroy(controller->gameObject());
  Step();
  EXPECT_TRUE(simulator_->Called("hidePanel(sim-activity, sim-context, false)"));
}

TEST_F(PanelAdControllerTest, WithoutAutoShowNothingHappensUntilAsked) {
  Simulate();
  PanelAdController* controller = Place(false);
  Start17(Ad(17, "p", "panel"), "start_panel");
  Steps(1);
  EXPECT_EQ(controller->state, PanelAdController::STATE_DISABLED);
  EXPECT_FALSE(simulator_->Called("showPanel(sim-activity, sim-context, true)"));
  // No frame is stepped between this call and its checks, so Show must reach the native side at
  // once when a panel is loaded, and Hide must likewise change the state at once.
  controller->Show();
  EXPECT_EQ(controller->state, PanelAdController::STATE_SHOWING);
  EXPECT_TRUE(simulator_->Called("showPanel(sim-activity, sim-context, true)"));
  controller->Hide();
  EXPECT_EQ(controller->state, PanelAdController::STATE_DISABLED);
}

TEST_F(PanelAdControllerTest, DestroyedWhileWaitingItStillHidesHarmlessly) {
  PlumkinSimulatorBehaviour behaviour;
  // Without fill no panel ever becomes ready, which keeps the controller waiting until its screen
  // is destroyed.
  behaviour.fill = false;
  Simulate(behaviour);
  PanelAdController* controller = Place();
  Start17(Ad(17, "p", "panel"), "start_panel");
  Steps(1);
  EXPECT_EQ(controller->state, PanelAdController::STATE_WAITING);
  engine::Destroy(controller->gameObject());
  Step();
  // The hide goes out even though nothing was shown, so the native side has to accept hidePanel
  // without a panel, and the coordinator must stay enabled.
  EXPECT_TRUE(simulator_->Called("hidePanel(sim-activity, sim-context, false)"));
  EXPECT_FALSE(simulator_->Called("showPanel(sim-activity, sim-context, true)"));
  EXPECT_EQ(AdServices::state, AdServices::STATE_ENABLED);
}

TEST_F(PanelAdControllerTest, TheShippedScreenTemplateCarriesAPanelAndHidesItAnimated) {
  const std::filesystem::path data = engine::Paths::DefaultStreamingAssetsPath();
  // Uses the real data folders, and the loader must be installed before Instantiate can find the
  // template by its name.
  engine::InstallSceneLoader(data / "scenes", data / "templates");
  Simulate();
  std::string error;
  engine::GameObject* screen = engine::Instantiate("sdk/panel_ad", nullptr, &error);
  ASSERT_TRUE(screen) << error;
  auto* controller = screen->GetComponent<PanelAdController>();
  ASSERT_TRUE(controller);
  Start17(Ad(17, "p", "panel"), "start_panel");
  Step();
  EXPECT_EQ(controller->state, PanelAdController::STATE_SHOWING);
  EXPECT_EQ(Count("showPanel(sim-activity, sim-context, true)"), 1u);
  engine::Destroy(screen);
  Step();
  // The flag is true here and false for a controller made in code, so it comes from the values
  // stored in the template.
  EXPECT_TRUE(simulator_->Called("hidePanel(sim-activity, sim-context, true)"));
}

// The own network as `railbuddies play` runs it: the simulator of the native library comes with
// the network when its configured key3 holds sandbox settings, and plays its ads on the card.
struct DesktopCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters and
  // digits.
  const char* name;
  // Settings separated by semicolons. The text is pasted unescaped into a JSON string, so it must
  // contain no quotes or backslashes.
  const char* key3;
  std::optional<bool> close_watched;  // none: the card never opens
  bool paid;
};

class OwnNetworkOnTheDesktopTest : public PlumkinAdsTest, public ::testing::WithParamInterface<DesktopCase> {
 protected:
  void SetUp() override {
    PlumkinAdsTest::SetUp();
    // Runs after the base SetUp so that this registration takes the place of the plain wrapper
    // made there. The screen is handed over to its user, and the fixture keeps only a plain
    // pointer to close it with.
    RegisterNetworkSandboxes([this] {
      auto screen = std::make_unique<HandScreen>();
      screen_ = screen.get();
      return screen;
    });
  }
  void TearDown() override {
    PlumkinAdsTest::TearDown();
    // The sandbox registration holds a function that captures this fixture, so the ordinary
    // wrappers are put back before the fixture is destroyed.
    RegisterNetworkWrappers();
  }
  // Null until a screen has been requested, and not owned here.
  HandScreen* screen_ = nullptr;
};

TEST_P(OwnNetworkOnTheDesktopTest, PlaysOnTheCardAndPaysOnlyAVideoWatchedToTheEnd) {
  const DesktopCase& c = GetParam();
  Configure("[" + Location("watch_ad_button", Ad(17, "v", "video")) + "]",
            "[" + Network(17, std::string(R"("key3":")") + c.key3 + R"(","allow_no_comp":true)") + "]",
            kPlumkinSettings);
  AdServices::Init();
  // Half a second is inside the configured load delay of 1, so the slot must still be loading. The
  // next 1.5 seconds bring the total to 2, past the delay.
  Steps(0.5);
  ASSERT_TRUE(Wrapper().native_side());
  EXPECT_EQ(Slot(AdData::TYPE_VIDEO).state, AdData::STATE_LOADING);  // the load answers after its delay
  Steps(1.5);
  ASSERT_EQ(Slot(AdData::TYPE_VIDEO).state, AdData::STATE_LOADED);

  ASSERT_TRUE(Show());
  Steps(8);  // longer than the show-lock failsafe: a card that is up holds the show
  // The null check comes first because a case in which the card never opens may leave screen_
  // unset.
  EXPECT_EQ(screen_ && screen_->IsOpen(), c.close_watched.has_value());
  if (c.close_watched) {
    EXPECT_EQ(AdServices::state, AdServices::STATE_SHOWING_AD);
    EXPECT_TRUE(outcomes_.empty());
    // The argument tells whether the video was watched to its end. Until this call the show stays
    // locked and no outcome exists, however long the card is up.
    screen_->Close(*c.close_watched);
    Steps(0.5);
  }
  // Comparing the whole vector also proves that there was exactly one outcome, even where the
  // failsafe ended the show.
  EXPECT_EQ(outcomes_, std::vector<bool>{c.paid});
  EXPECT_NE(AdServices::state, AdServices::STATE_SHOWING_AD);
}

// The function at the end takes each case's name for the test, so a failure reads as ".../Watched"
// and not as a bare index.
INSTANTIATE_TEST_SUITE_P(Cases, OwnNetworkOnTheDesktopTest,
                         ::testing::Values(DesktopCase{"Watched", "load_delay=1", true, true},
                                           DesktopCase{"Skipped", "load_delay=1", false, false},
                                           DesktopCase{"FailedShow", "load_delay=1;show=fail", std::nullopt, false},
                                           // The library never answers the show: the failsafe ends it, unpaid.
                                           DesktopCase{"SilentShow", "load_delay=1;show=silent", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the parameterised fixture without a parameter, so GetParam must not be called in this test
// or in the fixture's set-up.
TEST_F(OwnNetworkOnTheDesktopTest, AShownPanelIsDrawnUntilItsScreenGoes) {
  engine::RegisterRenderComponents();
  engine::RegisterUiComponents();
  const std::filesystem::path data = engine::Paths::DefaultStreamingAssetsPath();
  engine::InstallSceneLoader(data / "scenes", data / "templates");
  auto* controller = engine::CreateGameObject("Screen")->AddComponent<PanelAdController>();
  // Configured directly because Configure17 sets no key3, and without it no simulator would be
  // created. A load delay of 0 lets the panel appear within the one second stepped below.
  Configure("[" + Location("start_panel", Ad(17, "p", "panel")) + "]",
            "[" + Network(17, R"("key3":"load_delay=0","allow_no_comp":true)") + "]", kPlumkinSettings);
  AdServices::Init();
  Steps(1);
  ASSERT_EQ(controller->state, PanelAdController::STATE_SHOWING);
  // The sandbox draws the panel as a real scene object, so finding it by name shows that it is up,
  // and its absence after the screen is destroyed shows that the hide reached the sandbox.
  EXPECT_TRUE(engine::GameObject::Find("SandboxAdPanel"));
  engine::Destroy(controller->gameObject());
  Step();
  EXPECT_FALSE(engine::GameObject::Find("SandboxAdPanel"));
}

TEST_F(OwnNetworkOnTheDesktopTest, WithoutSandboxSettingsTheNetworkRunsNoSimulator) {
  // Configure17 leaves key3 out, so even with the sandboxes registered the network gets no native
  // side. Its calls are skipped and the slot cannot become loaded.
  Configure17(Ad(17, "v", "video"));
  AdServices::Init();
  Steps(3);
  EXPECT_EQ(Wrapper().native_side(), nullptr);
  EXPECT_NE(Slot(AdData::TYPE_VIDEO).state, AdData::STATE_LOADED);
}

}  // namespace
}  // namespace Plumkin::ads_test
