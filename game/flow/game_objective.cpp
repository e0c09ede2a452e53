/*
 * Decides when a level is won by route or by money, and runs the delayed win display. Both ways
 * stop the day clock first, play a completion tween, wait, and then ask the finish canvas to show
 * the win. The route is checked on request through the track controller, while the money total
 * grows with each AddedMoney call. The objective panel is driven by a timed routine and by button
 * messages, which share objectiveTableOpen.
 */
#include "game/flow/game_objective.h"

#include <charconv>

#include "engine/core/game_object.h"
#include "engine/core/number_text.h"
#include "engine/ui/text.h"
#include "game/flow/finish_canvas.h"
#include "game/flow/timer.h"
#include "game/presentation/sounds_controller.h"
#include "game/presentation/tween_animator.h"
#include "game/projects/track_controller.h"
#include "game/world/station.h"

namespace game {

void GameObjective::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, station0);
  RB_FIELD(v, station1);
  RB_FIELD(v, objective);
  RB_FIELD(v, objectiveTable);
  RB_FIELD(v, objectiveTableOpen);
}

void GameObjective::Start() { StartRoutine(ShowAndHideObjective(kFirstShowDelay, kFirstShowLength)); }

void GameObjective::OnMessage(std::string_view method, std::string_view) {
  if (method == "TurnOnOffObjectiveTable") TurnOnOffObjectiveTable();
  if (method == "TurnOnObjectiveTable") TurnOnObjectiveTable();
}

void GameObjective::CheckIfRouteObjectiveCompleted() {
  if (!station0 || !station1) return;
  auto* tracks = TrackController::instance();
  if (!tracks) return;
  // An empty route means that the two stations are not joined yet.
  if (!tracks->GetShortestRouteBetweenStations(station0.get(), station1.get(), true, false).empty())
    StartRoutine(DisplayWonCanvas());
}

void GameObjective::ObjectiveMet() {
  if (auto* timer = Timer::instance()) timer->timerUsed = false;
}

engine::Routine GameObjective::DisplayWonCanvas() { return DisplayWonCanvasTask(this); }

engine::Routine GameObjective::DisplayWonCanvasTask(engine::Ref<GameObjective> self) {
  ObjectiveMet();
  if (self && self->objective) self->objective->PerformTween(0);
  co_await engine::WaitSeconds(kWonDelaySeconds);
  // After the wait only the FinishCanvas singleton is used, so this step touches no member of the
  // objective.
  if (auto* finish = FinishCanvas::instance()) finish->DisplayWon();
}

// With the values passed by Start, the panel opens after 1.5 seconds and closes 7 seconds later,
// at 8.5.
engine::Routine GameObjective::ShowAndHideObjective(double firstDelay, double secondDelay) {
  co_await engine::WaitSeconds(firstDelay);
  if (objectiveTable) objectiveTable->PerformTween(1);
  objectiveTableOpen = true;
  co_await engine::WaitSeconds(secondDelay);
  if (objectiveTable) objectiveTable->PerformTween(0);
  objectiveTableOpen = false;
}

void GameObjective::TurnOnOffObjectiveTable() {
  if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot("GT-click-general");
  // The tween is chosen from the state before the toggle, so the flag must be flipped after this
  // line.
  if (objectiveTable) objectiveTable->PerformTween(objectiveTableOpen ? 0 : 1);
  objectiveTableOpen = !objectiveTableOpen;
}

void GameObjective::TurnOnObjectiveTable() {
  if (!objectiveTableOpen) StartRoutine(ShowAndHideObjective(0, kRequestedShowLength));
}

void MoneyGatheringObjective::Fields(engine::FieldVisitor& v) {
  // The base fields are visited too, so that the inherited station, text and finger lists are not
  // lost.
  TutorialController::Fields(v);
  RB_FIELD(v, neededToWin);
  RB_FIELD(v, objectiveText);
  RB_FIELD(v, objectiveCheckMark);
  RB_FIELD(v, moneyGathered);
}

void MoneyGatheringObjective::Start() { ShowProgress(); }

std::string MoneyGatheringObjective::ProgressText(std::int32_t gathered, float needed) {
  char buffer[32];
  const auto end = engine::ToChars(buffer, buffer + sizeof buffer, needed).ptr;
  return std::to_string(gathered) + " / " + std::string(buffer, end);
}

void MoneyGatheringObjective::ShowProgress() {
  if (objectiveText) objectiveText->text = ProgressText(moneyGathered, neededToWin);
}

void MoneyGatheringObjective::AddedMoney(int amount) {
  moneyGathered += amount;
  ShowProgress();
  // The target is inclusive: with neededToWin at 150, a total of 149 goes on and 150 wins.
  if (neededToWin <= static_cast<float>(moneyGathered) && !winStarted_) {
    winStarted_ = true;
    StartRoutine(WinAfterCheckMark());
  }
}

engine::Routine MoneyGatheringObjective::WinAfterCheckMark() {
  GameObjective::ObjectiveMet();
  if (objectiveCheckMark) objectiveCheckMark->PerformTween(0);
  co_await engine::WaitSeconds(kWonDelaySeconds);
  if (auto* finish = FinishCanvas::instance()) finish->DisplayWon();
}

}  // namespace game
