/*
 * Tests how a level ends: what a win or loss saves, shows and reports, which events may cause it,
 * and how the optional ad reward and the pause panel behave around it. The tests run on the small
 * level from FlowParts and usually call Tick once first, so that components are set up before the
 * end is triggered. Results are read back from the finish screen, the saved data and the queued
 * analytics hits. The ad tests add a scripted network and a clock of their own.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/back_handler.h"
#include "engine/ui/text.h"
#include "game/flow/finish_canvas.h"
#include "game/flow/game_objective.h"
#include "game/presentation/tween_animator.h"
#include "game/projects/train.h"
#include "game/projects/train_controller.h"
#include "game/workers/worker_manager.h"
#include "game/world/player_money.h"
#include "sdk/ads/ad_clock.h"
#include "sdk/ads/ad_services.h"
#include "sdk/core/app_config.h"
#include "tests/game/flow/flow_level.h"
#include "tests/sdk/ads/ads_fixture.h"

namespace game {
namespace {

using Plumkin::SavedData;
using Outcome = FinishLatch::Outcome;

class FinishCanvasTest : public testing::FlowLevel {};

// Thresholds are 300, 180 and 120 s, so 150 s has passed only the last one and earns 2 stars. The
// saved value is the larger of old and new: a stored 3 survives a 2, and a stored 1 becomes 3. A
// level counts as replayed when a value was stored before the win.
TEST(FinishCanvasWinTest, AWinScoresByTimeSavesTheUnlockAndKeepsTheBestStars) {
  struct Case {
    double elapsed;
    std::int32_t stored;  // -1: never won
    int stars;
    std::int32_t kept;
    bool replayed;
  };
  const Case cases[] = {
      {100, -1, 3, 3, false}, {150, -1, 2, 2, false}, {400, -1, 0, 0, false},  // never won: 0 is stored
      {150, 3, 2, 3, true},                                                    // a worse replay keeps 3
      {100, 1, 3, 3, true},
  };
  for (const Case& c : cases) {
    testing::FlowParts level;  // a fresh level and store for each case
    level.Tick();
    if (c.stored >= 0) SavedData::SetInt(testing::FlowParts::StarsKey(), c.stored);
    // Moving the start into the past gives the wanted play time without running hundreds of
    // seconds of frames.
    level.finish->startTime = static_cast<float>(engine::Time::time - c.elapsed);
    level.finish->DisplayWon();
    EXPECT_EQ(level.finish->GetStarsEarned(), c.stars) << c.elapsed;
    // The fallback -9 tells a stored 0 from no entry at all, which matters for the 400 s win.
    EXPECT_EQ(SavedData::GetInt(testing::FlowParts::StarsKey(), -9), c.kept) << c.elapsed;
    EXPECT_EQ(SavedData::GetInt("NextUnlocked", 0), 1);
    EXPECT_EQ(level.finish->replayedLevel, c.replayed) << c.elapsed;
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    EXPECT_TRUE(level.finish->won->activeSelf());
  }
}

// The win sets the time scale to 0, so a reveal that waited on game time would never go on. The
// reveal step is 0.1 s: 0.12 s is enough for the first star, and half a second more leaves room
// for a third that must not come.
TEST_F(FinishCanvasTest, StarsAppearOneByOneInRealTimeWhileTheLevelIsFrozen) {
  Tick();
  finish->startTime = static_cast<float>(engine::Time::time - 150);
  finish->DisplayWon();
  auto shown = [&] {
    int n = 0;
    for (auto& star : finish->winStars) n += star->activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(), 0);
  Seconds(0.12);
  EXPECT_EQ(shown(), 1);
  Seconds(0.5);
  EXPECT_EQ(shown(), 2);  // two stars earned: the third stays hidden
}

// Both routines wait out the same delay and then try to finish the level. Only one may count,
// otherwise the finished-games counter and the reports would double. The "el=" prefix keeps
// PlayTime from also matching WinPlayTime.
TEST_F(FinishCanvasTest, TwoRouteWinsInOneFrameFinishTheLevelOnce) {
  Tick();
  objective->StartRoutine(objective->DisplayWonCanvas());
  objective->StartRoutine(objective->DisplayWonCanvas());
  Seconds(GameObjective::kWonDelaySeconds + 0.1);
  finish->DisplayLost();  // a late loss changes nothing either
  EXPECT_EQ(finish->result().outcome, Outcome::Won);
  EXPECT_FALSE(finish->lost->activeSelf());
  EXPECT_EQ(SavedData::GetInt("GamesFinished", 0), 1);
  EXPECT_EQ(Hits("el=PlayTime"), 1);
  EXPECT_EQ(Hits("el=Won"), 1);
}

// 149 coins must not win even after more than the full delay. The next coin reaches 150 and starts
// the delayed win; the four after it must not start another. They still count towards the result,
// because coins are totalled when the level finishes: 149 + 5 = 154.
TEST_F(FinishCanvasTest, TheMoneyObjectiveWinsOnTheCoinThatReachesItsTargetAndOnlyOnce) {
  MoneyGatheringObjective* money;
  PlayerMoney* purse;
  {
    engine::CreationBatch batch;
    auto* object = engine::CreateGameObject("Money");
    money = object->AddComponent<MoneyGatheringObjective>();
    purse = object->AddComponent<PlayerMoney>();
    money->neededToWin = 150;
    money->objectiveText = engine::CreateGameObject("Text", &object->transform())->AddComponent<engine::Text>();
  }
  Tick();
  EXPECT_EQ(money->objectiveText->text, "0 / 150");
  purse->AddMoney(149);
  EXPECT_EQ(money->objectiveText->text, "149 / 150");
  Seconds(MoneyGatheringObjective::kWonDelaySeconds + 1);
  EXPECT_FALSE(finish->finished());
  for (int coin = 0; coin < 5; ++coin) purse->AddMoney(1);
  EXPECT_EQ(money->objectiveText->text, "154 / 150");
  EXPECT_EQ(money->HasRunningRoutines(), true);
  Seconds(MoneyGatheringObjective::kWonDelaySeconds + 0.1);
  EXPECT_EQ(finish->result().outcome, Outcome::Won);
  EXPECT_EQ(finish->result().coinsGathered, 154);
  EXPECT_EQ(SavedData::GetInt("CoinsCollected", 0), 154);
  EXPECT_EQ(Hits("el=Won"), 1);
  EXPECT_EQ(MoneyGatheringObjective::ProgressText(3, 12.5f), "3 / 12.5");
}

// The win begins at 1 s but its screen appears later than the 2 s at which the day would end. A
// clock that kept running would lose the level in between, so the day number must still be 0
// afterwards.
TEST_F(FinishCanvasTest, TheDayClockStopsOnceTheObjectiveIsMet) {
  Timer* timer = AddClock(0, 2);  // the only day ends 2 s in
  Tick();
  Seconds(1);
  objective->StartRoutine(objective->DisplayWonCanvas());  // the won screen comes 3 s later
  Seconds(GameObjective::kWonDelaySeconds + 0.5);
  EXPECT_EQ(finish->result().outcome, Outcome::Won);
  EXPECT_FALSE(timer->timerUsed);
  EXPECT_EQ(timer->clock.currentDay, 0);
}

// A setting of 3 plays four days, the last one while the counter shows 0, so the loss comes after
// about 4 s.
TEST_F(FinishCanvasTest, AThreeDayClockCountsDownAndLosesAtTheEndOfTheLastDay) {
  Timer* timer = AddClock(3, 1);
  timer->dayCounter = engine::CreateGameObject("Days")->AddComponent<engine::Text>();
  std::vector<std::string> shown;
  // The loop is capped at five seconds of frames, so a clock that never runs out fails the test
  // and does not hang it. A text is recorded only when it differs from the previous one.
  for (int frame = 0; frame < 60 * 5 && !finish->finished(); ++frame) {
    Tick();
    if (shown.empty() || shown.back() != timer->dayCounter->text) shown.push_back(timer->dayCounter->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_EQ(finish->result().outcome, Outcome::Lost);
  EXPECT_NEAR(finish->result().seconds, 4, 0.1);  // each day end drops the rest of its frame
  EXPECT_TRUE(finish->lost->activeSelf());
  EXPECT_EQ(engine::Time::timeScale, 0.f);
  EXPECT_EQ(SavedData::GetInt(StarsKey(), -1), -1);  // a loss scores nothing
}

TEST_F(FinishCanvasTest, TheLevelEndIsReportedWithItsPlayTimeRoundedHalfToEven) {
  Tick();
  // The report measures from the analytics object's own start time, not the finish screen's. 61.5
  // lies halfway between 61 and 62 and goes to the even 62.
  analytics->startTime = static_cast<float>(engine::Time::time - 61.5);
  finish->DisplayLost();
  EXPECT_EQ(Hits("el=PlayTime&ev=62"), 1);
  EXPECT_EQ(Hits("el=Won&ev=0"), 1);
  EXPECT_EQ(Hits("el=StartEarned"), 0);
  EXPECT_EQ(Hits("el=Completed"), 1);
  EXPECT_EQ(Hits("t=screenview"), 1);  // the scene start: its page view and "Started"
  EXPECT_EQ(Hits("el=Started"), 1);
}

// The two trains made 3 and 4 trips, which add to the 10 already saved and give 17. Without a
// TrainController the saved total stays at 10 and no train key is written. The count of bought
// workers is left out of the reports as well, although a WorkerManager with two is present.
TEST(FinishCanvasTrainsTest, TrainFiguresAreCountedAndReportedOnlyInLevelsWithTrains) {
  for (const bool withTrains : {false, true}) {
    testing::FlowParts level;
    {
      engine::CreationBatch batch;
      auto* roster = engine::CreateGameObject("Workers")->AddComponent<WorkerManager>();
      roster->workersBought = 2;
      if (withTrains) {
        auto* trains = engine::CreateGameObject("Trains");
        trains->AddComponent<TrainController>()->trainsBought = 1;
        for (const std::int32_t trips : {3, 4}) {
          auto* train = engine::CreateGameObject("Train", &trains->transform())->AddComponent<Train>();
          train->traveledTimes = trips;
        }
      }
    }
    SavedData::SetInt("TrainTraveledTimes", 10);  // an earlier level's trips
    level.Tick();
    level.finish->DisplayWon();
    EXPECT_EQ(SavedData::GetInt("TrainTraveledTimes", 0), withTrains ? 17 : 10) << withTrains;
    EXPECT_EQ(SavedData::HasKey("TrainsBought"), withTrains);
    EXPECT_EQ(SavedData::GetInt("TrainsBought", 0), withTrains ? 1 : 0);
    EXPECT_EQ(testing::FlowParts::Hits("el=WorkersBought&ev=2"), withTrains ? 1 : 0);
    EXPECT_EQ(testing::FlowParts::Hits("el=TrainsBought&ev=1"), withTrains ? 1 : 0);
    if (!withTrains) continue;
    // The train figures come between the won play time and the multi-worker count.
    std::vector<std::string> labels;
    // Walks the queue in sending order and keeps only the four labels of interest; label + 3 skips
    // "el=". Comparing the whole list checks order and repeats together.
    for (const auto& hit : *Plumkin::GoogleAnalytics::url_stack)
      for (const char* label : {"el=WinPlayTime", "el=WorkersBought", "el=TrainsBought", "el=MultiWorkerSelected"})
        if (hit.url.find(label) != std::string::npos) labels.emplace_back(label + 3);
    EXPECT_EQ(labels, (std::vector<std::string>{"WinPlayTime", "WorkersBought", "TrainsBought", "MultiWorkerSelected"}));
  }
}

// The finish screen over the real ad services with one network whose shows the test ends, and
// a clock the test moves.
class FinishAdTest : public FinishCanvasTest {
 protected:
  // The network is registered here but the services start only in StartAds, so a test can also run
  // with them disabled. The finish screen already exists, since FlowParts builds it in its
  // constructor.
  void SetUp() override {
    Plumkin::AdServices::Reset();
    Plumkin::AdClock::Set([this] { return now_; }, [this] { return 1.0e9 + now_; });
    Plumkin::AdServiceRegistry::Register("Plumkin.PlumkinWrapper",
                                         [] { return std::make_unique<Plumkin::ads_test::InstantNetwork>(17); });
    button = engine::CreateGameObject("WatchAd");
    note = engine::CreateGameObject("NoAd");
    finish->adButtons.emplace_back(button);
    finish->noAdNotes.emplace_back(note);
  }
  // Both clock functions capture this fixture, so they must be removed before it goes away.
  void TearDown() override {
    Plumkin::AdServices::Reset();
    Plumkin::AppConfig::Reset();
    Plumkin::AdClock::Reset();
  }
  // Ads at the watch-ad button from network 17; a show longer than 30 s counts as completed.
  void StartAds() {
    // A failed assertion here leaves only this helper, not the test that called it. The two frames
    // after Init are the same wait the tests later give the slot to reload.
    ASSERT_TRUE(Plumkin::AppConfig::InitData(Plumkin::ads_test::kWatchAdButtonConfig));
    Plumkin::AdServices::Init();
    Frame();
    Frame();
  }
  // A game frame and an ad-services frame, as the start-up object runs them.
  void Frame() {
    // The ad clock is moved by hand and so keeps going while a finished level has its time scale
    // at 0.
    now_ += kFrame;
    Tick();
    Plumkin::AdServices::Update();
  }
  // Reaches the scripted network through the running services, so tests call it after StartAds.
  static Plumkin::ads_test::InstantNetwork* Network() {
    return dynamic_cast<Plumkin::ads_test::InstantNetwork*>(Plumkin::AdServices::values().ad_services.at(0).get());
  }

  double now_ = 0;
  engine::GameObject* button = nullptr;
  engine::GameObject* note = nullptr;
};

TEST_F(FinishAdTest, NoAdServicesNoOffer) {
  Tick();
  finish->DisplayWon();
  Tick();
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FALSE(note->activeSelf());
  finish->GetPC();  // a stray tap asks nothing
  EXPECT_EQ(Plumkin::AdServices::state, Plumkin::AdServices::STATE_DISABLED);
}

// The network's answer is only noted when it arrives; the gems are added in the next frame. The
// button hides as soon as the ad starts, and a repeated tap must not lead to a second payment.
TEST_F(FinishAdTest, ACompletedAdPaysTheGemsOnceOnALaterFrame) {
  StartAds();
  finish->DisplayWon();
  Frame();
  ASSERT_TRUE(button->activeSelf());
  finish->GetPC();
  finish->GetPC();  // a second tap while the ad is up starts nothing
  ASSERT_EQ(Network()->state, Plumkin::AdService::STATE_SHOWING_AD);
  EXPECT_FALSE(button->activeSelf());
  Network()->AdCompleted(true);
  EXPECT_EQ(SavedData::GetInt("AddPCAmount", 0), 0);  // not from inside the network's call
  Frame();
  EXPECT_EQ(SavedData::GetInt("AddPCAmount", 0), finish->PCreward);
  EXPECT_EQ(Hits("el=WatchedEndGamePC"), 1);
  // The reward is taken: the slot reloads, but this finish offers no second one.
  Frame();
  Frame();
  EXPECT_FALSE(button->activeSelf());
  // The slot is ready again, so staying in STATE_ENABLED shows that this call started no new ad.
  finish->GetPC();
  EXPECT_EQ(Network()->state, Plumkin::AdService::STATE_ENABLED);
}

struct NoRewardCase {
  const char* name;
  bool refused;     // the network cannot show at all
  double onScreen;  // seconds before the network reports the end
};

class FinishAdNoRewardTest : public FinishAdTest, public ::testing::WithParamInterface<NoRewardCase> {};

// Runs on a lost level, which offers the ad as a won one does. A skipped or failed show is
// answered through AdCompleted and needs a frame to be handled. A refused one never goes on
// screen, and its note is already up when GetPC returns.
TEST_P(FinishAdNoRewardTest, PaysNothingAndSaysSo) {
  const NoRewardCase& c = GetParam();
  StartAds();
  finish->DisplayLost();
  Frame();
  Network()->refuse_shows = c.refused;
  finish->GetPC();
  if (!c.refused) {
    now_ += c.onScreen;
    Network()->AdCompleted(false);
    Frame();
  }
  EXPECT_EQ(SavedData::GetInt("AddPCAmount", 0), 0);
  EXPECT_EQ(Hits("el=WatchedEndGamePC"), 0);
  EXPECT_TRUE(note->activeSelf());
  EXPECT_FALSE(button->activeSelf());
  Frame();
  Frame();  // the slot has reloaded; the note stays for this finish
  EXPECT_TRUE(note->activeSelf());
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Ads, FinishAdNoRewardTest,
                         ::testing::Values(NoRewardCase{"skipped", false, 3}, NoRewardCase{"failed", false, 0},
                                           NoRewardCase{"refused", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The finish screen is destroyed while its ad is showing. The late answer must pay nothing, yet
// the services must still return to STATE_ENABLED. From here on `finish` points to a destroyed
// object and is not used again.
TEST_F(FinishAdTest, TheAnswerForAScreenThatIsGoneIsDropped) {
  StartAds();
  finish->DisplayWon();
  Frame();
  finish->GetPC();
  engine::Destroy(finish->gameObject());
  Frame();
  Network()->AdCompleted(true);
  Frame();
  EXPECT_EQ(SavedData::GetInt("AddPCAmount", 0), 0);
  EXPECT_EQ(Plumkin::AdServices::state, Plumkin::AdServices::STATE_ENABLED);
}

// Opening freezes the level only when the 0.3 s tween is done, hence the time scale of 1 right
// after the first back press and 0 after 0.4 s. Closing resumes at once.
TEST_F(FinishCanvasTest, ThePausePanelFreezesTheLevelOnceOpenAndResumesOnClose) {
  HomeButton* home;
  TweenAnimator* panel;
  {
    engine::CreationBatch batch;
    home = engine::CreateGameObject("Home")->AddComponent<HomeButton>();
    auto* panelObject = engine::CreateGameObject("Panel", &home->transform());
    panel = panelObject->AddComponent<TweenAnimator>();
    TweenData open;
    open.changeScale = true;
    open.duration = 0.3f;
    open.performCompleteEvent = true;
    panel->data = {open, TweenData{}};
    panelObject->SetActive(false);
    home->panel = panel;
    home->cover = engine::CreateGameObject("Cover", &home->transform());
  }
  Tick();
  ASSERT_TRUE(engine::SendBack());           // Escape opens the panel
  EXPECT_EQ(engine::Time::timeScale, 1.f);   // still opening
  Seconds(0.4);
  EXPECT_EQ(engine::Time::timeScale, 0.f);
  ASSERT_TRUE(engine::SendBack());           // and closes it again
  EXPECT_EQ(engine::Time::timeScale, 1.f);
  EXPECT_FALSE(home->cover->activeSelf());

  // The completion of an interrupted opening must not freeze the level after the panel has closed,
  // so the test waits past the 0.3 s.
  home->PanelOpened();
  home->PanelClosed();  // closed before it finished opening
  Seconds(0.4);
  EXPECT_EQ(engine::Time::timeScale, 1.f);

  // Finishing freezes the level for good: back is no longer handled here, and closing the panel
  // must not restore the time scale.
  finish->DisplayLost();
  EXPECT_FALSE(engine::SendBack());  // the front end may leave the game from a finished level
  home->PanelOpened();
  home->PanelClosed();
  EXPECT_EQ(engine::Time::timeScale, 0.f);  // a finished level stays frozen
}

}  // namespace
}  // namespace game
