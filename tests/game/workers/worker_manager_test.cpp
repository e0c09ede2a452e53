/*
 * Exercises hiring, firing, pricing and counting of workers on a tiny level whose frames are
 * advanced by hand with Tick. A test first sets fields on components, then runs a Tick so that
 * their set-up sees those values, and then compares the roster's counters and labels with the
 * station's worker list and the player's money. Workers are built from the JSON templates the
 * fixture installs, and a helper adds a sound source whose count of running one-shots shows
 * whether a cue was played.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/presentation/sounds_controller.h"
#include "game/presentation/tween_animator.h"
#include "game/progression/items_manager.h"
#include "game/workers/worker_status.h"
#include "game/world/player_money.h"
#include "tests/game/workers/worker_level.h"
#include "tests/game/workers/worker_templates.h"

namespace game {
namespace {

using State = Worker::WorkerState;

class RosterTest : public testing::WorkerLevel {
 protected:
  // Members are constructed before this body runs, so the folder holding "workers/basic" is
  // already installed when a test first spawns a worker.
  RosterTest() {
    roster->workerTemplate = "workers/basic";
    roster->workerCountText = engine::CreateGameObject("WorkerCount")->AddComponent<engine::Text>();
  }
  // Clips are registered through static calls and would otherwise still be there for the next
  // test.
  ~RosterTest() override { engine::AudioClips::Clear(); }

  // A sound controller that knows the purchase cue; its source counts the one-shots.
  engine::AudioSource* PurchaseSounds() {
    engine::AudioClips::Add({WorkerManager::kBuyCue, 1.0, ""});
    auto* object = engine::CreateGameObject("Sounds");
    auto* sounds = object->AddComponent<SoundsController>();
    sounds->mainSource = object->AddComponent<engine::AudioSource>();
    sounds->allSounds = {WorkerManager::kBuyCue};
    return sounds->mainSource.get();
  }

  testing::WorkerTemplates templates;
};

// The two picks are used up one per starting worker and the third worker falls back to the
// roster's own template, so 2 special and 1 basic worker make the 3.
TEST_F(RosterTest, StartingWorkersTakeTheSelectedSpecialWorkersFirst) {
  auto* items = engine::CreateGameObject("Items")->AddComponent<ItemsManager>();
  items->selectedSpecialWorkers = {"workers/special", "workers/special"};
  // Spawned workers get this need as well; the special template resists "all", which is why the
  // first worker loses it again below while the third keeps it.
  roster->statusToAdd = "needs/water";
  Station* station = AddStation("S", {4, 2}, {{0, -0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}});
  station->stationWorkerManager->startingWorkers = 3;

  Tick();  // set-up: the station spawns its workers
  const auto& workers = station->stationWorkerManager->assignedWorkers;
  ASSERT_EQ(workers.size(), 3u);
  EXPECT_EQ(workers[0]->specialID, "worker_strongman");
  EXPECT_EQ(workers[1]->specialID, "worker_strongman");
  EXPECT_EQ(workers[2]->specialID, "");
  EXPECT_TRUE(items->selectedSpecialWorkers.empty());
  EXPECT_EQ(roster->workerCount, 3);
  EXPECT_EQ(roster->workerCountText->text, "3");

  for (const auto& worker : workers) {
    EXPECT_EQ(worker->gameObject()->transform().parent(), &roster->transform());
    EXPECT_EQ(worker->assignedStation.get(), station);
    EXPECT_EQ(worker->currentState, State::walkingToWork);
  }
  // Read before the next Tick, because the workers are already on their way and would have moved.
  // The third worker appears at the third working position: 4 + (-0.5) = 3.5.
  const engine::Vec3 spawned = workers[2]->transform().position();
  EXPECT_FLOAT_EQ(spawned.x, 3.5f);

  Tick();  // the needs' own set-up
  EXPECT_FALSE(workers[0]->workerStatus);  // immune: the need is dropped
  ASSERT_TRUE(workers[2]->workerStatus);
  EXPECT_EQ(workers[2]->workerStatus->statusType, WorkerStatus::StatusType::water);
  EXPECT_EQ(workers[2]->workerStatus->myWorker.get(), workers[2].get());

  EXPECT_TRUE(RunUntil([&] {
    for (const auto& worker : workers)
      if (worker->currentState != State::working) return false;
    return true;
  }));
}

TEST_F(RosterTest, AWorkerTemplateThatCannotBeBuiltIsReportedAndCountsNothing) {
  std::vector<std::string> errors;
  // The sink holds a reference to the local errors list, so it is reset before the checks: a
  // failing ASSERT leaves the test early and would leave a dangling sink behind.
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  roster->workerTemplate = "workers/missing";
  Station* station = AddStation("S", {0, 0});
  EXPECT_EQ(roster->SpawnAndAssignWorker(station->stationWorkerManager.get(), {0, 0, 0}), nullptr);
  engine::Log::ResetSink();
  EXPECT_EQ(roster->workerCount, 0);
  EXPECT_TRUE(station->stationWorkerManager->assignedWorkers.empty());
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("workers/missing"), std::string::npos);
}

TEST_F(RosterTest, WorkersAreBoughtAtRisingPricesUntilThePriceListIsUsedUp) {
  auto* money = engine::CreateGameObject("Money")->AddComponent<PlayerMoney>();
  // Set before the Tick below, whose set-up turns it into playerCurrentMoney and writes the first
  // price, 10, to the label.
  money->startingAmount = 100;
  roster->workerPrices = {10, 20};
  roster->nextWorkerPriceText = engine::CreateGameObject("Price")->AddComponent<engine::Text>();
  Station* station = AddStation("S", {2, 0});
  roster->startingStation = station;
  roster->startingPos = {-1, 0, 0};
  engine::AudioSource* sound = PurchaseSounds();
  Tick();
  EXPECT_EQ(roster->nextWorkerPriceText->text, "10");

  // What must hold after each purchase: 100 - 10 = 90 and the label moves on to 20, then 90 - 20 =
  // 70 with no further price to show.
  struct Step {
    std::int32_t money, bought;
    std::string price;
  };
  // The third purchase finds no price left: nothing is paid or spawned and the label keeps 20.
  for (const Step& step : {Step{90, 1, "20"}, Step{70, 2, "20"}, Step{70, 2, "20"}}) {
    roster->OnMessage("BuyWorker", "");  // as a buy button in a level file calls it
    EXPECT_EQ(money->playerCurrentMoney, step.money) << step.bought;
    EXPECT_EQ(roster->workersBought, step.bought);
    EXPECT_EQ(roster->workerCount, step.bought);
    EXPECT_EQ(roster->nextWorkerPriceText->text, step.price);
    EXPECT_EQ(station->stationWorkerManager->assignedWorkers.size(), static_cast<std::size_t>(step.bought));
    // No Tick runs inside this loop, so the earlier cues are still playing and their number equals
    // the purchases made. The refusal cue is not among this controller's sounds, so the third
    // attempt adds nothing.
    EXPECT_EQ(sound->oneShotsPlaying(), static_cast<std::size_t>(step.bought));
  }
  // A bought worker appears at startingPos, x = -1, and not at its station at x = 2; no frame has
  // passed since, so it still stands there.
  EXPECT_FLOAT_EQ(station->stationWorkerManager->assignedWorkers[0]->transform().position().x, -1);
}

TEST_F(RosterTest, ARefusedPaymentBuysNothing) {
  auto* money = engine::CreateGameObject("Money")->AddComponent<PlayerMoney>();
  // One coin short of the price of 10.
  money->startingAmount = 9;
  roster->workerPrices = {10};
  roster->startingStation = AddStation("S", {0, 0});
  engine::AudioSource* sound = PurchaseSounds();
  Tick();
  roster->BuyWorker();
  EXPECT_EQ(sound->oneShotsPlaying(), 0u);
  EXPECT_EQ(money->playerCurrentMoney, 9);
  EXPECT_EQ(roster->workersBought, 0);
  EXPECT_EQ(roster->workerCount, 0);
  EXPECT_TRUE(roster->startingStation->stationWorkerManager->assignedWorkers.empty());
}

TEST_F(RosterTest, ABuyButtonOutOfReachLooksGreyedAndATapOnItShakesThePurseWithASoftNo) {
  auto* money = engine::CreateGameObject("Money")->AddComponent<PlayerMoney>();
  money->startingAmount = 9;
  auto* purse = engine::CreateGameObject("Purse");
  auto* purseRect = purse->AddComponent<engine::RectTransform>();
  money->bgTween = purse->AddComponent<TweenAnimator>();
  TweenData shake;
  shake.move = true;
  shake.position = {12, 0, 0};
  shake.duration = 0.05f;
  // Two loops of a yoyo tween are one way out and one way back, so the purse ends where it began
  // after 2 * 0.05 = 0.1 s. That is about 6 frames, well within the ten ticked below.
  shake.loopCount = 2;
  shake.loopType = engine::LoopType::Yoyo;
  money->bgTween->data = {shake};
  auto* button = engine::CreateGameObject("BuyWorker");
  auto* image = button->AddComponent<engine::Image>();
  auto* group = button->AddComponent<engine::CanvasGroup>();
  roster->buyButton = button;
  roster->workerPrices = {10};
  roster->startingStation = AddStation("S", {0, 0});
  engine::AudioSource* sound = PurchaseSounds();
  engine::AudioClips::Add({PlayerMoney::kRefusedCue, 0.5, ""});
  // PurchaseSounds listed the purchase cue alone; the refusal has to be in the controller's list
  // as well as among the clips to be heard.
  SoundsController::instance()->allSounds.push_back(PlayerMoney::kRefusedCue);
  Tick();
  EXPECT_FLOAT_EQ(group->alpha, WorkerManager::kGreyedAlpha);
  EXPECT_EQ(image->color, WorkerManager::kGreyedTint);

  roster->BuyWorker();
  EXPECT_EQ(sound->oneShotsPlaying(), 1u) << "the refusal cue, not the purchase";
  EXPECT_EQ(roster->workersBought, 0);
  Tick();
  EXPECT_GT(purseRect->anchoredPosition().x, 0) << "the purse shakes";
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_NEAR(purseRect->anchoredPosition().x, 0, 1e-3) << "and comes back to rest";

  // 9 + 1 = 10 equals the price exactly, which is enough to buy.
  money->AddMoney(1);
  Tick();
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 1}));
  roster->BuyWorker();
  EXPECT_EQ(roster->workersBought, 1);
  Tick();
  EXPECT_FLOAT_EQ(group->alpha, WorkerManager::kGreyedAlpha) << "the price list is used up";
  // The source must be quiet again, so that the single one-shot counted below can come from
  // nothing but the new tap.
  for (int i = 0; i < 60; ++i) Tick();  // the cues of the purchase die away
  roster->BuyWorker();
  EXPECT_EQ(sound->oneShotsPlaying(), 1u) << "a tap on the sold-out button is answered too";
  EXPECT_EQ(roster->workersBought, 1);
}

TEST_F(RosterTest, FiringPrefersOrdinaryWorkers) {
  auto* items = engine::CreateGameObject("Items")->AddComponent<ItemsManager>();
  items->selectedSpecialWorkers = {"workers/special"};
  Station* station = AddStation("S", {0, 0}, {{0, -0.5f}, {0.5f, -0.5f}});
  station->stationWorkerManager->startingWorkers = 2;
  Tick();
  // Held as Refs because the workers are destroyed during the test: a Ref then tests false, where
  // a raw pointer would dangle.
  const engine::Ref<Worker> special = station->stationWorkerManager->assignedWorkers[0];
  const engine::Ref<Worker> ordinary = station->stationWorkerManager->assignedWorkers[1];
  ASSERT_EQ(special->specialID, "worker_strongman");

  // The special worker is first in the station's list and still stays, so the choice goes by kind
  // and not by position. The following Tick lets the removal and the count label catch up.
  roster->FireRandomWorker();
  Tick();
  EXPECT_FALSE(ordinary);
  EXPECT_TRUE(special);
  EXPECT_EQ(roster->workerCountText->text, "1");

  roster->FireRandomWorker();
  Tick();
  EXPECT_FALSE(special);
  EXPECT_TRUE(station->stationWorkerManager->assignedWorkers.empty());

  roster->FireRandomWorker();  // nobody left: the count stays at 0
  EXPECT_EQ(roster->workerCount, 0);
}

}  // namespace
}  // namespace game
