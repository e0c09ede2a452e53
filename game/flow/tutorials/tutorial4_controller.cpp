/*
 * Runs the money lesson, in which the coroutine waits for the shop to be built and then for
 * `nextStep`, which the money hook raises. Trains are handled apart from that order: the per-frame
 * update brings one in after a fixed time and reacts to the first purchase at whatever step the
 * script has reached. Finger 1 shows how to start the shop, and finger 0 takes over for moving
 * workers once it is started.
 */
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/flow/timer.h"
#include "game/flow/tutorials/tutorial_controllers.h"
#include "game/projects/project.h"
#include "game/projects/railroad_project.h"
#include "game/projects/train_controller.h"
#include "game/workers/worker_manager.h"
#include "game/world/station.h"
#include "game/world/station_worker_manager.h"

namespace game {
namespace {

constexpr std::size_t kSawmill = 1;  // where the shop's wood comes from
constexpr std::size_t kShop = 2;     // the station the lesson builds
constexpr std::size_t kHelpers = 5;  // where two helpers join after the build

}  // namespace

void Tutorial4Controller::Fields(engine::FieldVisitor& v) {
  TutorialController::Fields(v);
  RB_FIELD(v, moneyGathered);
  RB_FIELD(v, timePassed);
  RB_FIELD(v, objectiveSoundPlayed0);
  RB_FIELD(v, objectiveSoundPlayed1);
  RB_FIELD(v, trainSpawned);
  RB_FIELD(v, projectCompleted);
  RB_FIELD(v, trainBought);
  RB_FIELD(v, zoomOutWidth);
}

void Tutorial4Controller::Update() {
  timePassed += engine::Time::deltaTime;
  auto* trains = TrainController::instance();
  // Leaving before the flags are touched means that both train events still happen once a
  // controller exists.
  if (!trains) return;
  if (FirstTime(trainSpawned, timePassed > kTrainAfterSeconds)) trains->SpawnNewTrain();
  // The flag is set before the reward is given, so a missing worker manager or starting station
  // means no reward worker later either.
  if (FirstTime(trainBought, trains->trainsBought > 0)) {
    SetLine(2, "Buy Train 1 / 1");
    HideLine(2);
    ShowCheckMark(2);
    if (auto* workers = WorkerManager::instance(); workers && workers->startingStation)
      workers->SpawnAndAssignWorker(workers->startingStation->stationWorkerManager.get(), workers->startingPos);
  }
}

void Tutorial4Controller::AddedMoney(int amount) {
  moneyGathered += amount;
  // The sum is passed on uncapped, so 480 and then 50 more gives 530 against the goal of 500.
  SetLine(0, Fraction(moneyGathered, kMoneyGoal));
  // Read again at each payment, because the goal test also takes the shop's state. The test runs
  // only when money arrives, not when the shop is finished.
  projectCompleted = StationProjectCompleted(kShop);
  if (MoneyGoalMet(moneyGathered, kMoneyGoal, projectCompleted)) {
    HideLineObject(0);
    nextStep = true;
  }
}

void Tutorial4Controller::ShowRailroadButton(bool show) const {
  const Station* shop = StationAt(kShop);
  if (shop && shop->railroadProject && shop->railroadProject->projectButtonObj)
    shop->railroadProject->projectButtonObj->SetActive(show);
}

engine::Routine Tutorial4Controller::Script() {
  ZoomingAllowed(false);
  ShowRailroadButton(false);
  co_await engine::WaitSeconds(2);

  if (auto* timer = Timer::instance()) timer->gameStarted = true;
  SendStep(0);
  walk_ = {};

  bool startNoted = false;
  // The shop's wood is fetched by the shop's own workers: once it is started, the finger drags
  // workers there (and back to the sawmill should it be left empty) until it stands.
  std::vector<std::int32_t> wanted(stations.size(), 0);
  // The bounds check keeps a level with fewer stations from being written past the end of the
  // list.
  for (std::size_t i : {kSawmill, kShop})
    if (i < wanted.size()) wanted[i] = 1;
  StaffingGuide guide;
  while (!StationProjectCompleted(kShop)) {
    const Station* shop = StationAt(kShop);
    const bool started = shop && shop->stationProject && shop->stationProject->projectStarted;
    if (!started) {
      // The shop has no far end to choose, so the walk-through gets none and its far cycle is left
      // empty.
      Walkthrough(walk_, kShop, {3, 2}, ButtonAt(shop ? shop->stationProject.get() : nullptr, {-0.9f, 1.6f}),
                  std::nullopt, {});
    } else {
      if (FirstTime(startNoted, true)) {
        // The tapping finger is stopped before the guide below starts the dragging one, so the two
        // do not show together.
        StopHint(1);
        SendStep(1);
      }
      GuideStaffing(guide, wanted, {2, 3}, false);
    }
    co_await engine::NextFrame();
  }
  StopGuide(guide);
  ShowCheckMark(1);

  ShowWorkerText(0);
  ShowLine(2);
  ShowRailroadButton(true);
  ZoomOutTo(zoomOutWidth);
  SendStep(2);
  ZoomingAllowed(true);
  if (auto* workers = WorkerManager::instance(); workers && StationAt(kHelpers)) {
    // Both helpers appear at the station's own position, with a depth of 0.
    const engine::Vec2 at = PositionOf(kHelpers);
    for (int i = 0; i < 2; ++i)
      workers->SpawnAndAssignWorker(StationAt(kHelpers)->stationWorkerManager.get(), {at.x, at.y, 0});
  }
  HideLine(1);
  co_await engine::WaitSeconds(1);

  // Applies at once the same width that the zoom was given a second earlier.
  FrameWidth(zoomOutWidth);
  while (!nextStep) co_await engine::NextFrame();
  GoalMet();
  SendStep(3);
  ShowCheckMark(0);
  co_await engine::WaitSeconds(2.5);
  DisplayWon();
}

}  // namespace game
