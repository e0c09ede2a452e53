/*
 * Drives the first lesson from a coroutine that reads worker counts once a frame and moves on when
 * a station has enough, while a separate per-frame update refreshes the counter lines and plays
 * two timed cues. Station indices 0, 1 and 2 are the source, the middle stop and the building
 * site. Pick-up is forbidden everywhere first, and stations are then opened as the steps need
 * them.
 */
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/flow/tutorials/tutorial_controllers.h"
#include "game/presentation/tween_animator.h"
#include "game/projects/project.h"
#include "game/workers/worker_manager.h"
#include "game/world/station.h"

namespace game {

void Tutorial1Controller::Fields(engine::FieldVisitor& v) {
  TutorialController::Fields(v);
  RB_FIELD(v, cameraTween);
  RB_FIELD(v, newWorkerSpawnPos);
  RB_FIELD(v, updateTimer);
  RB_FIELD(v, timePassed);
  RB_FIELD(v, objectiveSoundPlayed0);
  RB_FIELD(v, objectiveSoundPlayed1);
}

void Tutorial1Controller::Start() {
  ScriptedTutorial::Start();
  ZoomingAllowed(false);
}

void Tutorial1Controller::RefreshLines() const {
  SetLine(0, CounterLine("Worker needed", WorkersAt(1), 5));
  SetLine(1, CounterLine("Worker needed", WorkersAt(2), 5));
  SetLine(2, CounterLine("Worker needed", WorkersAt(1), 1));
}

void Tutorial1Controller::Update() {
  const float dt = engine::Time::deltaTime;
  timePassed += dt;
  updateTimer -= dt;
  if (updateTimer <= 0) {
    // Set to 1 rather than increased by 1, so a long frame gives one refresh and no backlog.
    updateTimer = 1;
    RefreshLines();
  }
  if (FirstTime(objectiveSoundPlayed0, timePassed > 2)) PlayCue(kPopCue);
  if (FirstTime(objectiveSoundPlayed1, timePassed > 9)) PlayCue(kPopCue);
}

void Tutorial1Controller::ForbidPickUpEverywhere() const {
  for (const auto& station : stations)
    if (station) station->workerPickupAllowed = false;
}

engine::Routine Tutorial1Controller::Script() {
  constexpr Cycle kDrag{2, 5};
  if (cameraTween) cameraTween->PerformTween(0);
  ForbidPickUpEverywhere();
  if (Station* first = StationAt(0)) first->workerPickupAllowed = true;
  if (Station* third = StationAt(2); third && third->stationProject) {
    third->StartProject(third->stationProject.get());
    // The project counts as paid without a delivery, because this lesson asks for workers only.
    third->stationProject->resourcesPaid = true;
  }
  SendStep(0);

  // Each drag step points from wherever workers are to spare, so workers dropped at the wrong
  // station are fetched back rather than leaving the step one short for good.
  StaffingGuide guide;
  while (WorkersAt(1) < 1) {
    GuideStaffing(guide, {0, 1, 0}, kDrag, true);
    co_await engine::NextFrame();
  }
  StopGuide(guide);
  SetLine(2, CounterLine("Worker needed", WorkersAt(1), 1));
  co_await engine::WaitSeconds(4);

  HideLine(2);
  SendStep(1);
  // Four new workers and the one already at station 1 make the five that the next step waits for.
  // The manager and station are looked up on each pass because the routine sleeps in between.
  for (int i = 0; i < 4; ++i) {
    co_await engine::WaitSeconds(0.5);
    auto* workers = WorkerManager::instance();
    Station* first = StationAt(0);
    if (workers && first) workers->SpawnAndAssignWorker(first->stationWorkerManager.get(), newWorkerSpawnPos);
  }

  ShowLine(0);
  ShowWorkerText(0);
  while (WorkersAt(1) <= 4) {
    GuideStaffing(guide, {0, 5, 0}, kDrag, true);
    co_await engine::NextFrame();
  }
  StopGuide(guide);
  SetLine(0, "Worker needed 5 / 5");
  SendStep(2);
  co_await engine::WaitSeconds(1);

  ShowCheckMark(0);
  ShowWorkerText(1);
  HideLine(0);
  ShowLine(1);
  if (Station* second = StationAt(1)) second->workerPickupAllowed = true;
  if (cameraTween) cameraTween->PerformTween(1);
  while (WorkersAt(2) <= 4) {
    // Station 1 now keeps none, so its five workers become the spare ones to bring to station 2.
    GuideStaffing(guide, {0, 0, 5}, {2, 6}, true);
    co_await engine::NextFrame();
  }
  StopGuide(guide);
  SetLine(1, "Worker needed 5 / 5");
  SendStep(3);
  HideLine(1);

  while (!StationProjectCompleted(2)) co_await engine::NextFrame();
  SendStep(4);
  ShowCheckMark(1);
  co_await engine::WaitSeconds(3.5);
  DisplayWon();
}

}  // namespace game
