/*
 * Teaches railroads in two phases: the coroutine waits until the first two stations are joined,
 * then until a longer line reaches the lake. The hooks for started railroads, made rails and the
 * side quest record progress that the coroutine's checks read later. The number of railroads
 * started is the main shared state, as it selects which menu walk-through runs. The walk-through
 * object is reset between the phases, and the first phase checks every 0.75 seconds while the
 * second runs every frame.
 */
#include "engine/core/time.h"
#include "game/flow/timer.h"
#include "game/flow/tutorials/tutorial_controllers.h"
#include "game/world/station.h"

namespace game {
namespace {

constexpr std::size_t kDepot = 0;       // the station both railroads lead to
constexpr std::size_t kFarm = 1;        // starts the second railroad
constexpr std::size_t kHome = 5;        // starts the first railroad
constexpr std::size_t kLakeSide = 6;    // the long line's middle
constexpr std::size_t kLake = 7;        // the long line's end
// Bases are numbered apart from stations: 1 is the farm as a station but Home's base here, and 4
// is the sawmill as a station but the workshop's base.
constexpr std::size_t kHomeBase = 1;    // the base pulsed while the finger points at Home
constexpr std::size_t kMineBase = 6;    // pulsed until the mine has a worker
constexpr std::size_t kWorkshopBase = 4;  // pulsed until the workshop has a worker
constexpr std::size_t kSawmillBase = 8;   // pulsed while the sawmill has nobody
constexpr std::size_t kMine = 2;
constexpr std::size_t kWorkshop = 3;
constexpr std::size_t kSawmill = 4;

}  // namespace

void Tutorial3Controller::Fields(engine::FieldVisitor& v) {
  TutorialController::Fields(v);
  RB_FIELD(v, timePassed);
  RB_FIELD(v, objectiveSoundPlayed0);
  RB_FIELD(v, objectiveSoundPlayed1);
  RB_FIELD(v, objectiveSoundPlayed2);
  RB_FIELD(v, railBuilt);
  RB_FIELD(v, railroadProjectAmount);
  RB_FIELD(v, once);
  RB_FIELD(v, questFinished);
  RB_FIELD(v, zoomOutWidth);
}

void Tutorial3Controller::Update() {
  timePassed += engine::Time::deltaTime;
  if (timePassed > 7.5f) objectiveSoundPlayed0 = true;
}

void Tutorial3Controller::ResourceGathered(ResourceTypes type) {
  if (type != ResourceTypes::rail) return;
  // Tested at the second rail alone, so if Home has a worker at that moment the text is not shown
  // by a later rail.
  if (++railBuilt == 2 && WorkersAt(kHome) == 0) ShowWorkerText(11);
}

void Tutorial3Controller::StartedRailroadProject() {
  // The count is passed as it was before this start, so the first railroad asks for the step of 0.
  // It goes up even when no step is returned.
  if (const auto step = RailroadStartStep(railroadProjectAmount++)) SendStep(*step);
}

void Tutorial3Controller::QuestFinished() {
  SetLine(3, "Railroad built 1 / 1");
  HideLine(3);
  ShowWorkerText(2);
  ShowWorkerText(10);
  questFinished = true;
  ShowCheckMark(2);
}

void Tutorial3Controller::PulseWhileWalking(MenuWalkthrough::Gesture gesture, std::size_t base) const {
  // Other gestures leave the base as it was, so the caller has to end a pulse that is still on, as
  // Script does after the join.
  if (gesture == MenuWalkthrough::Gesture::TapStation) Pulse(base, true);
  if (gesture == MenuWalkthrough::Gesture::TapButton) Pulse(base, false);
}

void Tutorial3Controller::FirstRailroadStarted() {
  walk_.railroadStarted = false;
  StopHint(1);
  ShowWorkerText(5);
  SendStep(1);
  if (WorkersAt(kSawmill) == 0) ShowWorkerText(3);
  once = true;
}

// Runs every frame of the second phase. One started railroad keeps the farm's walk-through going,
// the second opens the menus and asks for workers, and the third ends the finger. The flags keep
// the one-off moves from repeating.
void Tutorial3Controller::LongLineCheck(float dt) {
  if (railroadProjectAmount == 1 && !secondRailroadNoted_) {
    Walkthrough(walk_, kFarm, {2.5f, 1}, RailButtonAt(kFarm, {-1.4f, -1.9f}), PositionOf(kDepot), {2.5f, 1});
  } else if (railroadProjectAmount >= 2 && FirstTime(secondRailroadNoted_, true)) {
    SendStep(3);
    StopHint(1);
    ShowWorkerText(6);
    ShowWorkerText(7);
    SetMenuEnabled(kDepot, true);
    // Reopens the menus that Script closed, including Home's, which was shut after the first join.
    // Station 1, the farm, is left out because it was never closed.
    for (std::size_t i = 2; i <= 7; ++i) SetMenuEnabled(i, true);
  }
  // The sawmill's bubble has no finger of its own; its base pulses while it has nobody, as the
  // mine's and the workshop's do.
  if (secondRailroadNoted_) Pulse(kSawmillBase, WorkersAt(kSawmill) == 0);
  const bool staffed = mineStaffed_ && workshopStaffed_;
  // The timer stands still until the second railroad is noted, so the first look comes 14 seconds
  // after that and later ones a second apart. The looks end once one check finds workers at both
  // stations, and that same check turns both pulses off.
  if (secondRailroadNoted_ && !staffed && (workerTimer_ -= dt) <= 0) {
    workerTimer_ = 1;
    mineStaffed_ = WorkersAt(kMine) > 0;
    Pulse(kMineBase, !mineStaffed_);
    workshopStaffed_ = WorkersAt(kWorkshop) > 0;
    Pulse(kWorkshopBase, !workshopStaffed_);
  }
  // A second start has already been noted above, so this holds only while no railroad has been
  // started.
  const bool noWalkthrough = !secondRailroadNoted_ && railroadProjectAmount != 1;
  if ((noWalkthrough || (secondRailroadNoted_ && mineStaffed_ && workshopStaffed_)) && railBuilt > 3 &&
      FirstTime(railsHintShown_, true))
    ShowWorkerText(9);
  if (!questFinished) return;
  if (railroadProjectAmount >= 3) {
    if (FirstTime(thirdRailroadNoted_, true)) StopHint(1);
  } else if (railroadProjectAmount == 2) {
    const auto gesture =
        Walkthrough(walk_, kHome, {3, 2}, RailButtonAt(kHome, {-0.4f, 2}), PositionOf(kLakeSide), kButtonCycle);
    if (gesture == MenuWalkthrough::Gesture::TapButton) PulseRailButton(kHome, true);
    if (gesture == MenuWalkthrough::Gesture::TapFar) PulseRailButton(kHome, false);
    PulseWhileWalking(gesture, kHomeBase);
  }
}

engine::Routine Tutorial3Controller::Script() {
  ZoomingAllowed(false);
  AddResources(kDepot, ResourceTypes::metal, 4);
  AddResources(kHome, ResourceTypes::wood, 2);
  for (std::size_t i : {kDepot, kMine, kWorkshop, kSawmill, kLakeSide, kLake}) SetMenuEnabled(i, false);
  // Keeps track building off at the middle station until the first railroad is joined.
  if (Station* middle = StationAt(kLakeSide)) middle->dontBuildTrack = true;
  if (auto* timer = Timer::instance()) timer->gameStarted = true;
  SendStep(0);
  ShowLine(0);
  ShowWorkerText(4);
  walk_ = {};
  walk_.railroadStarted = true;

  while (!Joined(kDepot, kHome)) {
    if (railroadProjectAmount == 0) {
      const auto gesture = Walkthrough(walk_, kHome, {3, 2}, RailButtonAt(kHome, {0.6f, 1.5f}), PositionOf(kDepot),
                                       kButtonCycle);
      PulseWhileWalking(gesture, kHomeBase);
    } else if (FirstTime(firstRailroadNoted_, true)) {
      // Noted on the first check after the start, however quickly the far end was chosen.
      FirstRailroadStarted();
    } else if (once && WorkersAt(kHome) > 0) {
      once = false;
    }
    co_await engine::WaitSeconds(0.75);
  }
  // Home's menu stays closed until the second railroad starts, which leaves the farm as the place
  // to go on from.
  SetMenuEnabled(kHome, false);

  if (Station* middle = StationAt(kLakeSide)) middle->dontBuildTrack = false;
  Pulse(kHomeBase, false);
  PulseRailButton(kHome, false);
  ShowWorkerText(1);
  HideLine(0);
  ShowLine(2);
  ShowCheckMark(0);
  TapHint(PositionOf(kFarm), {2.5f, 1});
  ZoomOutTo(zoomOutWidth);
  ZoomingAllowed(true);
  SendStep(2);
  co_await engine::WaitSeconds(4);

  ShowLine(3);
  walk_ = {};
  float checkTimer = 1;
  for (;;) {
    const float dt = engine::Time::deltaTime;
    // The join is tested once a second while the hints run every frame, so the lesson may end up
    // to a second after the line is complete.
    if ((checkTimer -= dt) <= 0) {
      checkTimer = 1;
      if (Joined(kDepot, kLake)) break;
    }
    LongLineCheck(dt);
    co_await engine::NextFrame();
  }

  GoalMet();
  SetLine(2, "Railroad built 1 / 1");
  HideLine(2);
  SendStep(6);
  ShowCheckMark(1);
  co_await engine::WaitSeconds(2.5);
  DisplayWon();
}

}  // namespace game
