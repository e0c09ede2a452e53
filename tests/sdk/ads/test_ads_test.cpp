/*
 * Drives the test ad network through its overlay, where a pressed button and not a timer decides
 * the outcome. The wrapper, created by AdServices or directly by a test, needs a TestAdsController
 * in the scene, and the overlay's buttons send true or false back to the ShowAd callback. The
 * controller is reached through a static instance, so the fixture creates it before any wrapper
 * starts and clears it afterwards.
 */
#include "sdk/ads/test_ads.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/render_components.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/interface.h"
#include "engine/ui/text.h"
#include "sdk/ads/network_wrappers.h"
#include "tests/sdk/ads/ads_fixture.h"

namespace Plumkin::ads_test {
namespace {

// The test network with its controller in the scene and the real overlay template.
class TestAdsTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    RegisterAdsComponents();
    RegisterNetworkWrappers();
    const std::filesystem::path data = engine::Paths::DefaultStreamingAssetsPath();
    engine::InstallSceneLoader(data / "scenes", data / "templates");
    // The controller has to exist before a wrapper's Init, which otherwise leaves the network
    // disabled, as the last test shows.
    controller_ = engine::CreateGameObject("TestAds")->AddComponent<TestAdsController>();
    Step();
  }
  void TearDown() override {
    // The instance is static and would otherwise carry over into the next test, after this
    // fixture's runtime is gone.
    TestAdsController::instance = nullptr;
    AdsTest::TearDown();
  }
  // Advances the scene by one frame first and the ad services second, since neither clock moves
  // the other.
  void Step() {
    runtime_.Tick(1.0f / 60);
    Tick();
  }
  static TestAdsReferences* Overlay() { return engine::FindObjectOfType<TestAdsReferences>(); }
  // ASSERT_TRUE returns only from this function, so a missing button is reported as a failure but
  // the calling test carries on.
  static void Press(const char* button) {
    engine::GameObject* object = engine::GameObject::Find(std::string("TestAdsOverlay/Panel/") + button);
    ASSERT_TRUE(object) << button;
    object->GetComponent<engine::Button>()->OnPointerClick({});
  }
  bool Show() {
    return AdServices::ShowAd(AdLocation::KEYWORD_WATCH_AD_BUTTON, [this](bool done) { outcomes_.push_back(done); });
  }

  engine::Runtime runtime_;
  TestAdsController* controller_ = nullptr;
  std::vector<bool> outcomes_;
};

TEST_F(TestAdsTest, TheOverlayNamesTheAdAndItsButtonsEndTheShow) {
  Configure("[" + Location("watch_ad_button", Ad(AdService::SERVICE_TEST_ADS, "t", "video")) + "]",
            "[" + Network(AdService::SERVICE_TEST_ADS) + "]", R"("ad_reward_time":30)");
  AdServices::Init();
  Step();
  Step();
  ASSERT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_WATCH_AD_BUTTON));

  ASSERT_TRUE(Show());
  // The video is counted when the show starts, before a button has settled whether it was
  // completed.
  EXPECT_EQ(AdServices::values().rewarded_videos_shown, 1);
  Step();
  ASSERT_TRUE(Overlay());
  EXPECT_EQ(Overlay()->textAdTypeName->text, "video");
  EXPECT_EQ(Overlay()->textAdLocationName->text, "watch_ad_button");
  // No failsafe: the overlay waits for its buttons however long it takes.
  Run(10);
  EXPECT_TRUE(outcomes_.empty());
  Press("Completed");
  Step();
  EXPECT_EQ(outcomes_, std::vector<bool>{true});
  EXPECT_FALSE(Overlay());

  // The slot stays loaded, so the next ad can come at once.
  ASSERT_TRUE(Show());
  Step();
  Press("NotCompleted");
  Step();
  EXPECT_EQ(outcomes_, (std::vector<bool>{true, false}));
}

TEST_F(TestAdsTest, LoadsTheThreeFullScreenTypesAtOnceAndNothingElse) {
  TestAdsWrapper wrapper;
  wrapper.Init();
  ASSERT_EQ(wrapper.state, AdService::STATE_ENABLED);
  for (const auto& [type, loads] : std::vector<std::pair<std::string, bool>>{{"interstitial", true},
                                                                             {"interstitial_video", true},
                                                                             {"video", true},
                                                                             {"banner", false},
                                                                             {"panel", false}}) {
    AdData slot(AdService::SERVICE_TEST_ADS, "t", "t", type, nullptr);
    // The slot lives for one iteration only, so the list must be replaced before the wrapper is
    // used with the next one.
    wrapper.ads = {&slot};
    EXPECT_EQ(wrapper.LoadAd(slot, nullptr), loads) << type;
    EXPECT_EQ(slot.state, loads ? AdData::STATE_LOADED : AdData::STATE_EMPTY) << type;
    // For the three loading types the refusal comes from the slot being loaded already. For banner
    // and panel the slot is still empty, and it is the type that is refused again.
    EXPECT_FALSE(wrapper.LoadAd(slot, nullptr)) << "a slot that is not empty: " << type;
  }
}

TEST_F(TestAdsTest, AShowWithoutAPlacementSaysUndefinedAfterFiveTries) {
  TestAdsWrapper wrapper;
  wrapper.Init();
  AdData slot(AdService::SERVICE_TEST_ADS, "t", "t", "interstitial", nullptr);
  // Calling the wrapper directly skips AdServices::ShowAd, so no placement is supplied. The call
  // still returns true, because the show is pending and not yet on screen.
  ASSERT_TRUE(wrapper.ShowAd(slot));
  // TRIES_LIMIT updates pass without an overlay. The one after them stops waiting and opens it,
  // with even the type shown as undefined although the slot is an interstitial.
  for (int i = 0; i < TestAdsWrapper::TRIES_LIMIT; ++i) wrapper.Update();
  EXPECT_FALSE(controller_->IsShowing());
  wrapper.Update();
  ASSERT_TRUE(Overlay());
  EXPECT_EQ(Overlay()->textAdTypeName->text, "undefined");
  EXPECT_EQ(Overlay()->textAdLocationName->text, "undefined");
  EXPECT_FALSE(wrapper.try_show_ad);
}

TEST_F(TestAdsTest, OneControllerAndNoNetworkWithoutIt) {
  engine::CreateGameObject("Second")->AddComponent<TestAdsController>();
  // The frame lets the duplicate remove itself, its whole game object included, while the first
  // controller stays the instance.
  Step();
  EXPECT_EQ(TestAdsController::instance.get(), controller_);
  EXPECT_FALSE(engine::GameObject::Find("Second"));

  engine::Destroy(controller_->gameObject());
  Step();
  TestAdsWrapper wrapper;
  wrapper.Init();
  EXPECT_EQ(wrapper.state, AdService::STATE_DISABLED);
}

}  // namespace
}  // namespace Plumkin::ads_test
