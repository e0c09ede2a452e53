/*
 * Exercises the sandbox ad network from its option string up to the reward callback. One fixture
 * drives it through AdServices with a hand-operated screen, so the test decides when and how a
 * card closes. The other opens the engine's card directly and advances the runtime in tenths of a
 * second. Both collect outcomes as booleans, true for a watched ad and false for a skipped one.
 */
#include <gtest/gtest.h>

#include "sdk/ads/sandbox_ads.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/render_components.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/interface.h"
#include "engine/ui/text.h"
#include "tests/sdk/ads/ads_fixture.h"

namespace Plumkin::ads_test {
namespace {

// Spaces around keys and values are ignored. In the second string, fill=300 is clamped to 100, the
// unreadable delay and show mode keep their defaults, and the unknown key, the empty pair and the
// bare equals sign change nothing.
TEST(SandboxAdsSettingsTest, ReadsPairsAndKeepsDefaultsForAnythingElse) {
  auto s = SandboxAdsSettings::Parse(" load_delay = 0.5; fill=30;show=fail;length=2");
  EXPECT_EQ(s.load_delay, 0.5);
  EXPECT_EQ(s.fill, 30);
  EXPECT_EQ(s.show, SandboxAdsSettings::Show::Fail);
  EXPECT_EQ(s.length, 2.0);
  auto bad = SandboxAdsSettings::Parse("fill=300;load_delay=x;show=loud;what=1;;=");
  EXPECT_EQ(bad.fill, 100);
  EXPECT_EQ(bad.load_delay, 2.0);
  EXPECT_EQ(bad.show, SandboxAdsSettings::Show::Card);
}

class SandboxAdsTest : public AdsTest {
 protected:
  void StartSandbox(const std::string& options) {
    // The factory hands over ownership and keeps only a raw pointer, so screen_ is null until the
    // factory has run. It also captures this fixture, which is why TearDown registers again
    // without it.
    SandboxAdsWrapper::Register([this] {
      auto screen = std::make_unique<HandScreen>();
      screen_ = screen.get();
      return screen;
    });
    // The options are pasted unescaped into the JSON value of key1, so they must not contain
    // quotes or backslashes.
    Configure("[" + Location("watch_ad_button", Ad(AdService::SERVICE_SANDBOX, "v", "video")) + "]",
              "[" + Network(AdService::SERVICE_SANDBOX, R"("key1":")" + options + "\"") + "]",
              R"("ad_reward_time":30)");
    AdServices::Init();
    Tick();
  }
  void TearDown() override {
    SandboxAdsWrapper::Register();
    AdsTest::TearDown();
  }
  bool Show() { return AdServices::ShowAd(AdLocation::KEYWORD_WATCH_AD_BUTTON, [this](bool d) { outcomes_.push_back(d); }); }
  HandScreen* screen_ = nullptr;
  std::vector<bool> outcomes_;
};

TEST_F(SandboxAdsTest, LoadsAfterItsDelayAndAWatchedCardCompletes) {
  StartSandbox("load_delay=1;fill=100");
  // 0.75 seconds is short of the 1 second delay; the next 0.5 brings the total to 1.25, past it.
  Run(0.75);
  EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_WATCH_AD_BUTTON));
  Run(0.5);
  ASSERT_TRUE(Show());
  EXPECT_EQ(screen_->opened_at, "watch_ad_button");
  Run(10);  // a card on screen is not cut short by the failsafe
  EXPECT_TRUE(outcomes_.empty());
  screen_->Close(true);
  Tick();
  EXPECT_EQ(outcomes_, std::vector<bool>{true});
}

TEST_F(SandboxAdsTest, ASkippedCardPaysNothing) {
  StartSandbox("load_delay=0");
  Run(0.5);
  ASSERT_TRUE(Show());
  screen_->Close(false);
  Tick();
  EXPECT_EQ(outcomes_, std::vector<bool>{false});
}

TEST_F(SandboxAdsTest, NoFillMeansNoAd) {
  StartSandbox("load_delay=0;fill=0");
  Run(30);
  EXPECT_FALSE(AdServices::CanShowAd(AdLocation::KEYWORD_WATCH_AD_BUTTON));
  EXPECT_FALSE(Show());
}

TEST_F(SandboxAdsTest, FailingAndSilentShowsEndWithoutReward) {
  for (const char* mode : {"show=fail", "show=silent"}) {
    // Both modes run in one test, so the first mode's services and outcome must go before the
    // second is checked for exactly one false.
    AdServices::Reset();
    outcomes_.clear();
    StartSandbox(std::string("load_delay=0;") + mode);
    Run(0.5);
    ASSERT_TRUE(Show()) << mode;
    // ShowAd has already returned true in both modes, so the failure is visible only through the
    // callback, which must come within these 6 seconds.
    Run(6);
    EXPECT_EQ(outcomes_, std::vector<bool>{false}) << mode;
  }
}

}  // namespace
}  // namespace Plumkin::ads_test

namespace Plumkin::ads_test {
namespace {

// The engine's card, made from its template.
class SandboxAdCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    RegisterAdsComponents();
    const std::filesystem::path data = engine::Paths::DefaultStreamingAssetsPath();
    engine::InstallSceneLoader(data / "scenes", data / "templates");
  }
  void Seconds(double seconds) {
    // Adding 0.5 rounds to the nearest tick, so a product just under a whole number loses none:
    // 2.7 seconds gives 27 ticks.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) runtime_.Tick(0.1f);
  }
  SandboxAdCard* Card() { return engine::FindObjectOfType<SandboxAdCard>(); }
  engine::Runtime runtime_;
  SandboxAdCardScreen screen_;
  std::vector<bool> closed_;
};

TEST_F(SandboxAdCardTest, CountsDownThenThanksAndClosesAsWatched) {
  ASSERT_TRUE(screen_.Open("video", "watch_ad_button", 3, [this](bool watched) { closed_.push_back(watched); }));
  Seconds(0.5);
  ASSERT_TRUE(Card());
  // With 2.5 of 3 seconds left the text still says 3, so the remainder is rounded up.
  EXPECT_EQ(Card()->countdownText->text, "Back to the game in 3");
  // This reaches 3.2 seconds: the countdown is over, but the card stays up with its thanks and
  // reports only later.
  Seconds(2.7);
  EXPECT_EQ(Card()->countdownText->text, "Thank you for watching!");
  EXPECT_TRUE(closed_.empty());
  Seconds(1.2);
  EXPECT_EQ(closed_, std::vector<bool>{true});
  EXPECT_FALSE(screen_.IsOpen());
}

TEST_F(SandboxAdCardTest, TheCloseButtonBeforeTheEndIsASkip) {
  ASSERT_TRUE(screen_.Open("video", "watch_ad_button", 3, [this](bool watched) { closed_.push_back(watched); }));
  Seconds(1);
  auto* close = engine::GameObject::Find("SandboxAdCard/Close");
  ASSERT_TRUE(close);
  close->GetComponent<engine::Button>()->OnPointerClick({});
  Seconds(0.2);
  EXPECT_EQ(closed_, std::vector<bool>{false});
  EXPECT_FALSE(Card());
}

}  // namespace
}  // namespace Plumkin::ads_test
