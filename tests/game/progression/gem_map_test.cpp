/*
 * Plays the gem economy through engine objects: the gem counter, the shop's ad offer and the lucky
 * wheel, ticked together. GemMapTest prepares the saved data, the catalogue and the day. Each
 * GemVisit has its own runtime and scene, so what one visit leaves for the next has to pass
 * through SavedData. ShopAds runs the ad services beside a visit and advances both frame by frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progression/item_catalogue.h"
#include "game/progression/item_list.h"
#include "game/progression/lucky_wheel.h"
#include "game/progression/pc_counter.h"
#include "game/progression/shared_catalogue.h"
#include "game/progression/shop_manager.h"
#include "sdk/ads/ad_clock.h"
#include "sdk/ads/ad_location.h"
#include "sdk/ads/ad_services.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/core/app_config.h"
#include "sdk/core/ab_testing_random.h"
#include "sdk/core/saved_data.h"
#include "tests/support/platform_sandbox.h"
#include "tests/sdk/ads/ads_fixture.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

using Plumkin::SavedData;

// One item per kind, so a worker segment can only give workerA and the result needs no luck. No
// test here sets GamesFinished, so workerA is won without reaching its threshold of 5.
constexpr const char* kCatalogue = R"({"tabs": [
  {"kind": "worker", "lines": [[{"itemID": "workerA", "itemSprite": "workers/a", "UnlockID": "GamesFinished", "amount": 5}]]},
  {"kind": "train", "lines": [[{"itemID": "trainB", "UnlockID": "TrainsBought", "amount": 5}]]},
  {"kind": "station", "lines": [[{"itemID": "stationC", "UnlockID": "StationsBuilt", "amount": 5}]]}]})";

// One visit of the map's gem corner: the counter, the shop's ad offer and the lucky wheel.
struct GemVisit {
  GemVisit() {
    // Lives until the constructor ends, so the batch spans the wiring of the fields below as well
    // as the creation of the components that use them.
    engine::CreationBatch batch;
    auto* hud = engine::CreateGameObject("Gems");
    counter = hud->AddComponent<PCCounter>();
    counter->pCAmount = engine::CreateGameObject("Amount", &hud->transform())->AddComponent<engine::Text>();

    auto* shopObject = engine::CreateGameObject("Shop");
    shop = shopObject->AddComponent<ShopManager>();
    shop->watchedAdNumber = engine::CreateGameObject("Count", &shopObject->transform())->AddComponent<engine::Text>();
    shop->adButton = engine::CreateGameObject("Ad", &shopObject->transform())->AddComponent<engine::Button>();
    shop->noAdNote = engine::CreateGameObject("NoAd", &shopObject->transform());

    auto* wheelObject = engine::CreateGameObject("Wheel");
    wheel = wheelObject->AddComponent<LuckyWheel>();
    wheel->priceText = engine::CreateGameObject("Price", &wheelObject->transform())->AddComponent<engine::Text>();
    wheel->spinButton = engine::CreateGameObject("Spin", &wheelObject->transform())->AddComponent<engine::Button>();
    wheel->worker = engine::CreateGameObject("Worker", &wheelObject->transform())->AddComponent<engine::Image>();
    wheel->gemsText = engine::CreateGameObject("Gems", &wheelObject->transform())->AddComponent<engine::Text>();
    wheel->closeButton = engine::CreateGameObject("Close", &wheelObject->transform());
    wheel->speedIncreaseTime = 0.2f;
    wheel->speedDecreaseTime = 0.3f;
    // Equal bounds take the chance out of the spin strength. A peak of 600 over ramps of 0.2 s and
    // 0.3 s turns the wheel 600 x 0.5 / 2 = 150 degrees.
    wheel->startingStrenthMin = wheel->startingStrenthMax = 600;
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Tick(1.f / 60);
  }
  // Spins, lets the wheel stop and claims the prize.
  void SpinAndClaim() {
    wheel->PressedSpinButton();
    // 45 frames are 0.75 s, enough for the 0.5 s spin to end.
    Tick(45);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(wheel->waitingForClaim());
    wheel->PressedClaimButton();
  }

  // Constructed before the constructor body runs, so a runtime already exists when
  // CreateGameObject is called without being handed one. The pointers below refer to scene objects
  // and are not freed here.
  engine::Runtime runtime;
  PCCounter* counter = nullptr;
  ShopManager* shop = nullptr;
  LuckyWheel* wheel = nullptr;
};

// The real ad services with one network whose shows the test ends, and a clock that moves with
// the map's frames, as the start-up object runs them.
class ShopAds {
 public:
  ShopAds() {
    Plumkin::AdServices::Reset();
    // Both clocks read now_, the second with a large offset, so they advance together. The lambdas
    // hold this object's address, which is why Stop has to reset the clock before the object goes.
    Plumkin::AdClock::Set([this] { return now_; }, [this] { return 1.0e9 + now_; });
    Plumkin::AdServiceRegistry::Register("Plumkin.PlumkinWrapper",
                                         [] { return std::make_unique<Plumkin::ads_test::InstantNetwork>(17); });
  }
  // A test that already called Stop runs it a second time here, so Stop has to bear repeating.
  ~ShopAds() { Stop(); }
  // Ads at the watch-ad button from network 17.
  void Start(GemVisit& map) {
    // The configuration has to be in place before AdServices::Init.
    ASSERT_TRUE(Plumkin::AppConfig::InitData(Plumkin::ads_test::kWatchAdButtonConfig));
    Plumkin::AdServices::Init();
    Frame(map);
    Frame(map);
  }
  void Stop() {
    Plumkin::AdServices::Reset();
    Plumkin::AppConfig::Reset();
    Plumkin::AdClock::Reset();
  }
  void Frame(GemVisit& map) {
    // The clock moves first, then the map, then the services. A change made by the services
    // therefore reaches the shop on the following frame.
    now_ += 1.0 / 60;
    map.Tick();
    Plumkin::AdServices::Update();
  }
  // The ad on screen ends, watched to the end or not; its answer comes on a later frame.
  void Finish(GemVisit& map, bool completed) {
    // Only one network is registered, so it is at index 0; the cast reaches the test's own
    // AdCompleted.
    auto* network = dynamic_cast<Plumkin::ads_test::InstantNetwork*>(Plumkin::AdServices::values().ad_services.at(0).get());
    ASSERT_NE(network, nullptr);
    network->AdCompleted(completed);
    for (int i = 0; i < 3; ++i) Frame(map);
  }
  static bool Showing() { return Plumkin::AdServices::state == Plumkin::AdServices::STATE_SHOWING_AD; }

 private:
  double now_ = 0;
};

class GemMapTest : public ::testing::Test {
 protected:
  GemMapTest() {
    // The platform folder is switched before SavedData::Init, so the saved data starts out in this
    // test's temporary folder.
    testing_support::UsePlatformFolder(dir_.path());
    Plumkin::SamplingRandom::SetSource([] { return 0.5; });
    SavedData::Init();
    Plumkin::GoogleAnalytics::Init();
    SharedCatalogue::Install(ItemTabManager::Parse(kCatalogue, nullptr));
    // The lambda reads the member at each call, so a test moves to another day just by assigning
    // today.
    LuckyWheel::Today() = [this] { return today; };
  }
  ~GemMapTest() override {
    SharedCatalogue::Install(std::nullopt);
    // The function holds a pointer to this fixture and would dangle in the next test if it stayed
    // installed.
    LuckyWheel::Today() = nullptr;
    SavedData::Reset();
    Plumkin::GoogleAnalytics::Reset();
    Plumkin::SamplingRandom::Reset();
    testing_support::ResetPlatform();
  }
  static std::int32_t Gems() { return SavedData::GetInt("PCAmount", 0); }

  // Outlives the destructor body, so the folder still exists while SavedData and the platform are
  // being reset.
  testing_support::TempDir dir_;
  std::int32_t today = 14;
};

TEST_F(GemMapTest, AFreshInstallGetsFiftyGemsOnce) {
  {
    GemVisit map;
    map.Tick();
    EXPECT_EQ(Gems(), 50);
    EXPECT_EQ(map.counter->pCAmount->text, "50");
  }
  GemVisit again;
  again.Tick();
  EXPECT_EQ(Gems(), 50);
  // This saved flag keeps the bonus from being paid again. The other tests set it in advance so
  // that their balances start from their own figures.
  EXPECT_EQ(SavedData::GetInt("StartingBonus", 0), 1);
}

TEST_F(GemMapTest, ALevelEndRewardIsCountedUpOnTheNextVisit) {
  SavedData::SetInt("StartingBonus", 1);
  SavedData::SetInt("PCAmount", 50);
  SavedData::SetInt("AddPCAmount", 12);
  GemVisit map;
  std::vector<std::string> shown;
  for (int frame = 0; frame < 150; ++frame) {
    map.Tick();
    // Keeps a label only when it differs from the last one, so 150 frames shrink to the sequence
    // of values shown.
    if (shown.empty() || shown.back() != map.counter->pCAmount->text) shown.push_back(map.counter->pCAmount->text);
  }
  EXPECT_EQ(Gems(), 62);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(SavedData::GetInt("AddPCAmount", -1), 0);
  // Three entries mean at least one value was shown between 50 and 62.
  ASSERT_GE(shown.size(), 3u) << "the label counts, it does not jump";
  EXPECT_EQ(shown.front(), "50");
  EXPECT_EQ(shown.back(), "62");
  GemVisit next;  // the reward is paid once
  next.Tick(150);
  EXPECT_EQ(Gems(), 62);
}

TEST_F(GemMapTest, TheFourthCompletedShopAdPaysTwentyGems) {
  SavedData::SetInt("StartingBonus", 1);
  // Two ads are already counted, so two completed ones reach the fourth: 3/4, then back to 0/4
  // with the payment.
  SavedData::SetInt("AdsForPC", 2);
  GemVisit map;
  ShopAds ads;
  ads.Start(map);
  EXPECT_EQ(map.shop->watchedAdNumber->text, "2/4");

  map.shop->AdButtonPressed();
  map.shop->AdButtonPressed();  // a second tap while the ad plays starts nothing
  ads.Finish(map, false);       // an ad not watched to the end counts nothing
  EXPECT_EQ(map.shop->watchedAdNumber->text, "2/4");

  for (const char* label : {"3/4", "0/4"}) {
    // Gives the services up to five frames to have the next ad ready; if none comes, the ASSERT
    // below fails instead of the loop hanging.
    for (int i = 0; i < 5 && !Plumkin::AdServices::CanShowAd(Plumkin::AdLocation::KEYWORD_WATCH_AD_BUTTON); ++i) ads.Frame(map);
    map.shop->AdButtonPressed();
    ASSERT_TRUE(ShopAds::Showing());
    ads.Finish(map, true);
    EXPECT_EQ(map.shop->watchedAdNumber->text, label);
  }
  EXPECT_EQ(Gems(), 20);
  // The balance is already 20 in the saved data; these two seconds are for the label to count up
  // to it.
  map.Tick(120);
  EXPECT_EQ(map.counter->pCAmount->text, "20");
}

TEST_F(GemMapTest, WithNoAdToShowTheOfferIsUnavailableAndPaysNothing) {
  SavedData::SetInt("StartingBonus", 1);
  // One short of a payment, so a press wrongly accepted would show at once as 20 gems.
  SavedData::SetInt("AdsForPC", 3);
  GemVisit map;
  ShopAds ads;  // not started: no ad can be shown
  map.Tick();
  EXPECT_FALSE(map.shop->adButton->interactable);
  EXPECT_TRUE(map.shop->noAdNote->activeSelf());
  map.shop->AdButtonPressed();
  EXPECT_FALSE(map.shop->waiting());
  EXPECT_EQ(SavedData::GetInt("AdsForPC", 0), 3);
  EXPECT_EQ(Gems(), 0);

  ads.Start(map);
  ads.Frame(map);  // the shop sees the loaded ad on its next frame
  EXPECT_TRUE(map.shop->adButton->interactable);
  EXPECT_FALSE(map.shop->noAdNote->activeSelf());

  // The debug switch pays without an ad, ad or no ad.
  ads.Stop();
  SavedData::SetInt("NoAds", 1);
  map.Tick();
  EXPECT_TRUE(map.shop->adButton->interactable);
  map.shop->AdButtonPressed();
  EXPECT_FALSE(map.shop->waiting());
  EXPECT_EQ(Gems(), 20);
  EXPECT_EQ(map.shop->watchedAdNumber->text, "0/4");
}

TEST_F(GemMapTest, WheelPricesRiseWithinADayAndStartAgainOnAnother) {
  SavedData::SetInt("StartingBonus", 1);
  // Covers the three spins, 10 + 15 + 20 = 45, whatever the wheel gives back.
  SavedData::SetInt("PCAmount", 200);
  {
    GemVisit map;
    map.Tick();
    for (std::int32_t price : {10, 15, 20}) {
      EXPECT_EQ(map.wheel->priceText->text, std::to_string(price));
      const std::int32_t before = Gems();
      map.SpinAndClaim();
      EXPECT_GE(Gems(), before - price);  // paid, plus any gems won
    }
    EXPECT_EQ(SavedData::GetInt("TimesSpinned", 0), 3);
  }
  {
    GemVisit sameDay;
    sameDay.Tick();
    // The count of three came from the saved data: 10 + 3 x 5 = 25.
    EXPECT_EQ(sameDay.wheel->currentPrice, 25);
  }
  today = 15;
  GemVisit otherDay;
  otherDay.Tick();
  EXPECT_EQ(otherDay.wheel->currentPrice, 10);
  EXPECT_EQ(SavedData::GetInt("TimesSpinned", -1), 0);
  EXPECT_EQ(SavedData::GetInt("CurrentDay", 0), 15);
}

TEST_F(GemMapTest, ASpinWithNineGemsIsRefused) {
  SavedData::SetInt("StartingBonus", 1);
  // One gem short of the first price of 10.
  SavedData::SetInt("PCAmount", 9);
  GemVisit map;
  map.Tick();
  map.wheel->PressedSpinButton();
  // A spin lasts half a second here, so after a full second a wrongly started one would be waiting
  // for its claim.
  map.Tick(60);
  EXPECT_FALSE(map.wheel->spinning());
  EXPECT_FALSE(map.wheel->waitingForClaim());
  EXPECT_EQ(Gems(), 9);
  EXPECT_EQ(SavedData::GetInt("TimesSpinned", 0), 0);
  EXPECT_EQ(map.wheel->priceText->text, "10");
}

TEST_F(GemMapTest, TheWheelHandsOutTheSegmentUnderThePointer) {
  // The wheel turns peak x 0.25 s in all: 135 degrees stop on segment 3 (a worker), 180 on 4.
  struct Case {
    float peak;
    std::int32_t segment, gems;
    const char* bench;
  };
  // Segments lie 45 degrees apart: 540 x 0.25 = 135 gives index 3, and 720 x 0.25 = 180 gives
  // index 4.
  const Case cases[] = {{540, 3, 0, "workerA,"}, {720, 4, 100, ""}};
  for (const Case& c : cases) {
    SavedData::SetInt("StartingBonus", 1);
    SavedData::SetInt("PCAmount", 10);
    SavedData::SetString("BenchItems", "");
    // Differs from today's 14, so the count of spins restarts. Otherwise the second case would
    // meet a price of 15 with only 10 gems.
    SavedData::SetInt("CurrentDay", 0);
    GemVisit map;
    map.wheel->startingStrenthMin = map.wheel->startingStrenthMax = c.peak;
    map.Tick();
    map.wheel->PressedSpinButton();
    map.wheel->PressedSpinButton();  // a tap while it turns pays nothing more
    // The price of 10 is taken at the press, not when the wheel stops.
    EXPECT_EQ(Gems(), 0) << c.peak;
    EXPECT_FALSE(map.wheel->spinButton->interactable);
    EXPECT_FALSE(map.wheel->closeButton->activeSelf());
    map.Tick(45);
    ASSERT_TRUE(map.wheel->waitingForClaim()) << c.peak;
    EXPECT_FALSE(map.wheel->closeButton->activeSelf()) << "the prize waits";
    EXPECT_EQ(map.wheel->currentPrizeIndex, c.segment) << c.peak;
    // The prize is already in the saved data before the claim button is pressed; the claim then
    // brings back the spin and close buttons.
    EXPECT_EQ(Gems(), c.gems) << c.peak;
    EXPECT_EQ(SavedData::GetString("BenchItems", ""), c.bench) << c.peak;
    if (c.gems == 0) {
      EXPECT_EQ(map.wheel->worker->sprite, "workers/a");
    } else {
      EXPECT_EQ(map.wheel->gemsText->text, "100 gems!");
    }
    map.wheel->PressedClaimButton();
    EXPECT_TRUE(map.wheel->spinButton->interactable);
    EXPECT_TRUE(map.wheel->closeButton->activeSelf());
    EXPECT_EQ(map.wheel->priceText->text, "15");
  }
}

}  // namespace
}  // namespace game
