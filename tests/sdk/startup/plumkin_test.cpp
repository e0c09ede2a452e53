/*
 * Tests the start-up object over real engine frames: a second one gives way to the first, saved
 * values reach the disk on pause or quit, the overlay follows the ad on screen, and the tracking
 * question waits for the privacy settings. Place builds the object, Frame moves the clock and the
 * runtime together, and Configure supplies the ad settings. The services keep static state, so
 * tests that loop over cases rebuild the runtime and reset that state by hand between rounds.
 */
#include "sdk/startup/plumkin.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "sdk/privacy/att_request.h"
#include "sdk/startup/asset_bundles_wrapper.h"
#include "tests/sdk/ads/ads_fixture.h"

namespace Plumkin::ads_test {
namespace {

class PlumkinTest : public AdsTest {
 protected:
  void TearDown() override {
    // The runtime goes first, so its objects are gone before the base fixture clears up.
    runtime_.reset();
    AdsTest::TearDown();
  }
  // A start-up object with its overlay child, as the first scene has it.
  Plumkin* Place() {
    auto* go = engine::CreateGameObject("Plumkin");
    // The child is made before the component is added because adOverlay is expected to be set as
    // soon as Place returns, with no frame run.
    engine::CreateGameObject(Plumkin::AD_OVERLAY_NAME, &go->transform());
    return go->AddComponent<Plumkin>();
  }
  void Frame(double seconds = 1.0 / 60) {
    // The clock moves before the tick, so code run by the tick already sees the new time.
    now_ += seconds;
    runtime_->Tick(static_cast<float>(seconds));
  }
  std::size_t LogLines(const std::string& prefix) const {
    std::size_t n = 0;
    // Counts the lines that start with the prefix; a match further inside a line does not count.
    for (const std::string& line : log_) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  // What the next run of the app finds in the store's files.
  std::int32_t StoredInNextRun(const std::string& key) {
    // Dropping the values in memory first means the answer can come only from the files. A result
    // of -1 says that the key was never stored.
    SavedData::Reset();
    engine::PreferenceStore::SetFolder(dir_.path());
    engine::PreferenceStore::Reset();
    engine::PreferenceStore::SetFolder(dir_.path());
    SavedData::Init();
    return SavedData::GetInt(key, -1);
  }
  std::unique_ptr<engine::Runtime> runtime_ = std::make_unique<engine::Runtime>();
};

TEST_F(PlumkinTest, ASecondStartUpObjectRemovesItselfAndTheServicesStartOnce) {
  // Read before Place, since starting up raises the number. Two objects must still add one
  // session, not two.
  const std::int32_t sessionsBefore = SavedData::state().session_num;
  Plumkin* first = Place();
  Frame();
  Plumkin* second = Place();
  // The Ref turns empty when its object is destroyed, which the raw pointer could not show.
  engine::Ref<Plumkin> secondRef(second);
  Frame();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(Plumkin::instance.get(), first);
  EXPECT_EQ(LogLines("Bundle ID: "), 1u);
  EXPECT_EQ(SavedData::state().session_num, sessionsBefore + 1);
  EXPECT_EQ(AdServices::state, AdServices::STATE_LOADING_CONFIG);
  EXPECT_EQ(SentStartingWith("https://collect.test/collect").size(), 0u);  // queued until configured
  std::size_t loaderViews = 0;
  // The hits are still waiting in the queue, so the screen view is counted there: one, although
  // two objects were placed.
  for (const URLStackItem& hit : *GoogleAnalytics::url_stack)
    loaderViews += hit.url.find("cd=Loader") != std::string::npos;
  EXPECT_EQ(loaderViews, 1u);
}

TEST_F(PlumkinTest, QuittingOrPausingRightAfterAWriteStillStoresIt) {
  for (bool pause : {false, true}) {
    runtime_.reset();  // one runtime at a time
    // Assigning a new runtime without the reset above would build it while the old one was still
    // alive.
    runtime_ = std::make_unique<engine::Runtime>();
    Place();
    Frame();
    // The quit round stores 3 and the pause round 2, so a value left over from the first round
    // cannot pass for the second.
    SavedData::SetInt("stars_Level1", pause ? 2 : 3);
    Frame(0.2);
    if (pause) {
      runtime_->SendApplicationPause(true);
    } else {
      runtime_->SendApplicationQuit();
    }
    EXPECT_EQ(StoredInNextRun("stars_Level1"), pause ? 2 : 3) << (pause ? "pause" : "quit");
    runtime_.reset();
    SavedData::Reset();
    AdServices::Reset();
  }
}

TEST_F(PlumkinTest, TheOverlayShowsExactlyWhileAnAdIsOnScreen) {
  Plumkin* startup = Place();
  ASSERT_TRUE(startup->adOverlay);
  EXPECT_FALSE(startup->adOverlay->activeSelf());
  // One location with one video ad, served by network 17; the three frames that follow let it load
  // so that ShowAd can succeed.
  Configure("[" + Location("watch_ad_button", Ad(17, "v", "video")) + "]", "[" + Network(17) + "]");
  Frame();
  Frame();
  Frame();
  ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_WATCH_AD_BUTTON, nullptr));
  Frame();
  EXPECT_TRUE(startup->adOverlay->activeSelf());
  Service(17)->AdCompleted(true);
  Frame();  // the coordinator finishes the show in this frame's tick, before the overlay is set
  EXPECT_FALSE(startup->adOverlay->activeSelf());
}

// Counts the questions the system would show.
class CountingHost : public TrackingPermissionHost {
 public:
  // The count lives in the test, since the host itself is handed over to ATTRequest. The int must
  // outlive the host.
  explicit CountingHost(int* asked) : asked_(asked) {}
  void Ask(const std::string&) override {
    // The denial is reported from inside Ask, so the answer arrives before Ask returns.
    ++*asked_;
    ATTRequest::OnRequestResponse(ATTRequest::ATT_CALLBACK_DENIED);
  }
  void QueryStatus() override {}

 private:
  int* asked_;
};

TEST_F(PlumkinTest, TheTrackingPermissionIsAskedOnceAtStartUpAndNeverOfAChild) {
  struct Case {
    const char* name;
    bool saved_over_age;
    const char* settings;
    int asked;
  };
  const Case cases[] = {
      {"child", false, "", 0},
      {"older", true, "", 1},
      // The saved answer says older, but the configuration overrides the age settings.
      {"older overridden", true, R"("override_privacy_comp":true,"override_age_settings":true)", 0},
  };
  for (const Case& c : cases) {
    int asked = 0;
    ATTRequest::SetHost(std::make_unique<CountingHost>(&asked));
    runtime_.reset();  // one runtime at a time
    runtime_ = std::make_unique<engine::Runtime>();
    Plumkin* startup = Place();
    // Set between Place and the first frame, so start-up already works with the saved age answer.
    AdServices::values().age_over_kids_protection_limit = c.saved_over_age;  // as read from the store
    Frame();
    EXPECT_EQ(asked, 0) << c.name << ": asked before the privacy settings were read";
    Configure("[" + Location("watch_ad_button", Ad(17, "v", "video")) + "]", "[" + Network(17) + "]", c.settings);
    // Ten frames leave time for the question to come and would also show it being asked twice.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(asked, c.asked) << c.name;
    // An empty status means that no answer came in, which fits the two cases where nothing is
    // asked.
    EXPECT_EQ(startup->tracking_permission.status(), c.asked ? ATTRequest::ATT_CALLBACK_DENIED : "") << c.name;
    runtime_.reset();
    AdServices::Reset();
    AppConfig::Reset();
    // Done inside the loop, while the asked counter that the host points to still exists.
    ATTRequest::Reset();
  }
}

TEST(AssetBundlesWrapperTest, ReadsOnlyPlainNamesUnderTheBundlesFolder) {
  // A path that climbs out of the folder yields no bundle, whether the dots stand in the second
  // argument or, as below, in the first.
  EXPECT_FALSE(AssetBundlesWrapper::GetAssetBundle("Editor", "../../secret")->Bundle());
  EXPECT_FALSE(AssetBundlesWrapper::GetAssetBundle("..", "x")->Bundle());
  auto missing = AssetBundlesWrapper::GetAssetBundle("Editor", "none");
  // No runtime ticks here, so the load has to finish without frames. A missing file also ends as
  // done, with an error text and no bundle.
  while (!missing->IsDone()) {
  }
  EXPECT_FALSE(missing->Bundle());
  EXPECT_NE(missing->Error().find("cannot read"), std::string::npos);
  EXPECT_FALSE(AssetBundlesWrapper::LoadAssetBundle("x")->Bundle());  // the desktop has no bundles
}

}  // namespace
}  // namespace Plumkin::ads_test
