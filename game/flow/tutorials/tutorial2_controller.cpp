/*
 * Leads the player through gathering two resources and carrying them to two building sites. A
 * scripted coroutine, a once-a-second refresh and the resource event run side by side and share
 * finger 0. The flag `once` says that a drag hint from the script or the event is still to be
 * dismissed: showing such a hint sets it, and the first matching progress clears it. FetchHelpers
 * points out a useful drag when the finger showing has nobody left to move.
 */
#include "engine/core/time.h"
#include "game/flow/game_objective.h"
#include "game/flow/tutorials/tutorial_controllers.h"
#include "game/projects/project.h"
#include "game/world/station.h"
#include "game/world/station_resource_manager.h"

namespace game {

void Tutorial2Controller::Fields(engine::FieldVisitor& v) {
  TutorialController::Fields(v);
  RB_FIELD(v, updateTimer);
  RB_FIELD(v, projectsFinished);
  RB_FIELD(v, metalGathered);
  RB_FIELD(v, woodGathered);
  RB_FIELD(v, timePassed);
  RB_FIELD(v, objectiveSoundPlayed);
  RB_FIELD(v, once);
  RB_FIELD(v, frameWidth);
}

void Tutorial2Controller::ShowDelivered(std::size_t line, std::size_t station, ResourceTypes kind,
                                        bool& hidden) const {
  // Payment decides the final figure, not the stock in site, so a paid project reads 4 of 4
  // whatever is left there.
  if (StationProjectPaid(station)) {
    SetLine(line, CounterLine("Resources delivered", kGatherGoal, kGatherGoal));
    if (FirstTime(hidden, true)) HideLine(line);
  } else {
    SetLine(line, CounterLine("Resources delivered", InSite(station, kind), kGatherGoal));
  }
}

void Tutorial2Controller::Update() {
  const float dt = engine::Time::deltaTime;
  timePassed += dt;
  updateTimer -= dt;
  if (updateTimer <= 0) {
    updateTimer = 1;
    ShowDelivered(2, 2, ResourceTypes::wood, line2Hidden_);
    ShowDelivered(3, 0, ResourceTypes::metal, line3Hidden_);
    FetchHelpers();
  }
  if (FirstTime(objectiveSoundPlayed, timePassed > 9.5f)) PlayCue(kPopCue);
}

void Tutorial2Controller::FetchHelpers() {
  // Helpers are looked for only between the script's first drag hint and the end of the second
  // build, and a drag in progress is left alone.
  if (!watching_ || Dragging()) return;
  constexpr std::size_t kMetalHouse = 0, kWoodHouse = 2, kSawmill = 3, kMine = 4;
  // Once a resource is all in, the need moves from its source to its house. With 2 wood gathered
  // the sawmill wants one worker and the house none; with 4 it is the other way round.
  const std::int32_t woodIn = woodGathered >= kGatherGoal ? 1 : 0;
  const std::int32_t metalIn = metalGathered >= kGatherGoal ? 1 : 0;
  std::vector<std::pair<std::size_t, std::int32_t>> wanted;
  // Wood is listed before metal, so it comes first in the order of need. A finished wood house
  // drops out together with the sawmill, which leaves the workers at both free to be moved.
  if (!StationProjectCompleted(kWoodHouse)) {
    wanted.emplace_back(kSawmill, 1 - woodIn);
    wanted.emplace_back(kWoodHouse, woodIn);
  }
  wanted.emplace_back(kMine, 1 - metalIn);
  if (!StationProjectCompleted(kMetalHouse)) wanted.emplace_back(kMetalHouse, metalIn);
  const auto need = HintFor(wanted);
  if (!need) return;
  // The lesson's own finger stands while there is someone to drag where it points.
  if (const auto shown = ShownDrag(); shown && WorkersAt(shown->from) > 0) return;
  // The cycle holds the wait first and the start second: the first gesture comes after 3 seconds,
  // then one every 8.
  DragHint(need->from, need->to, {5, 3});
}

void Tutorial2Controller::StopFingerOnce() {
  StopHint(0);
  once = false;
}

void Tutorial2Controller::ResourceGathered(ResourceTypes type) {
  const bool metal = type == ResourceTypes::metal;
  // Everything that is not metal is counted as wood.
  std::int32_t& count = metal ? metalGathered : woodGathered;
  ++count;
  switch (StageOf(count, kGatherGoal)) {
    case GoalStage::Counting:
      // One gathered unit is enough to show that the drag was understood, so the finger goes
      // before the goal is reached.
      if (once) StopFingerOnce();
      SetLine(metal ? 0 : 1, CounterLine("Resources gathered", count, kGatherGoal));
      break;
    case GoalStage::Reached:
      if (metal) {
        SetLine(0, CounterLine("Resources gathered", kGatherGoal, kGatherGoal));
        HideLine(0);
        DragHint(2, 0, {9, 1});
        once = true;
        if (WorkersAt(0) == 0) ShowWorkerText(2);
      } else {
        SetLine(1, CounterLine("Resources gathered", kGatherGoal, kGatherGoal));
        HideLine(1);
        ShowWorkerText(1);
        DragHint(3, 2, {6, 4});
        once = true;
      }
      break;
    case GoalStage::Beyond: break;
  }
}

engine::Routine Tutorial2Controller::Script() {
  for (std::size_t i : {std::size_t{0}, std::size_t{2}})
    if (Station* station = StationAt(i); station && station->stationProject)
      station->StartProject(station->stationProject.get());
  co_await engine::WaitSeconds(0.5);

  for (std::size_t i : {std::size_t{0}, std::size_t{2}})
    if (Station* station = StationAt(i); station && station->stationResourceManager)
      station->stationResourceManager->DisplayResources();
  PlayCue(kPopCue);
  co_await engine::WaitSeconds(1.5);

  PlayCue(kPopCue);
  SendStep(0);
  watching_ = true;
  ShowLine(1);
  Pulse(3, true);
  DragHint(1, 3, {5, 5});
  once = true;

  while (InSite(3, ResourceTypes::wood) < 1) {
    // The finger also goes as soon as someone stands at station 3, without waiting for the first
    // wood.
    if (WorkersAt(3) > 0 && once && woodGathered == 0) StopFingerOnce();
    co_await engine::NextFrame();
  }
  // The line shows the real count at once rather than waiting for the next refresh.
  ShowDelivered(2, 2, ResourceTypes::wood, line2Hidden_);
  SendStep(1);
  Pulse(3, false);
  ShowLine(2);
  ShowWorkerText(0);
  co_await engine::WaitSeconds(1);

  FrameWidth(frameWidth);

  while (!StationProjectCompleted(2)) {
    // More than 3 wood means the gathering goal is met, so the finger dismissed here is the
    // delivery hint and not an earlier one.
    if (WorkersAt(2) > 0 && once && woodGathered > 3) StopFingerOnce();
    co_await engine::NextFrame();
  }
  ShowCheckMark(0);
  SendStep(2);
  HideLine(2);
  ShowLine(3);
  ShowLine(0);
  // Metal that was all in before the red house stood had its finger stopped by the wood step
  // (one finger runs at a time), which would leave the blue house without a hint.
  if (metalGathered >= kGatherGoal && WorkersAt(0) == 0) {
    DragHint(2, 0, {9, 1});
    once = true;
    ShowWorkerText(2);
  }

  // Both projects were started together, so if station 0 was finished first this wait ends at
  // once.
  while (!StationProjectCompleted(0)) {
    if (WorkersAt(0) > 0 && once && metalGathered > 3) StopFingerOnce();
    // Written every frame because the once-a-second refresh could come too late to show the full
    // count before the line is hidden.
    if (StationProjectPaid(0)) SetLine(3, CounterLine("Resources delivered", kGatherGoal, kGatherGoal));
    co_await engine::NextFrame();
  }
  GameObjective::ObjectiveMet();
  // Cleared before the finger is stopped, so that FetchHelpers cannot bring it back during the
  // closing pause.
  watching_ = false;
  StopHint(0);
  ShowCheckMark(1);
  HideLine(3);
  HideLine(0);
  SendStep(3);
  co_await engine::WaitSeconds(3.5);
  DisplayWon();
}

}  // namespace game
