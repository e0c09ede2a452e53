/*
 * Supplies the building blocks of scripted lessons: bounds-checked access to stations and
 * animators, tests of the level's state, and finger hints with sound cues. Start launches the
 * routine that Script returns. Hints go through the base controller's single help cycle, with
 * finger 0 for drags and finger 1 for taps, so a new hint replaces the running one. GuideStaffing
 * and Walkthrough keep their progress in an object the caller passes in, which lets a script call
 * them repeatedly.
 */
#include "game/flow/tutorials/scripted_tutorial.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/animator.h"
#include "engine/ui/text.h"
#include "game/flow/finish_canvas.h"
#include "game/flow/game_objective.h"
#include "game/presentation/camera_fitter.h"
#include "game/presentation/sounds_controller.h"
#include "game/presentation/tween_animator.h"
#include "game/projects/project.h"
#include "game/projects/railroad_project.h"
#include "game/projects/track_controller.h"
#include "game/workers/worker_assigner.h"
#include "game/world/station.h"
#include "game/world/station_canvas.h"
#include "game/world/station_manager.h"
#include "game/world/station_resource_manager.h"
#include "game/world/station_worker_manager.h"
#include "sdk/analytics/google_analytics.h"

namespace game {
namespace {

// Null stands for both an index past the end and an empty reference, so callers need only one
// check.
template <typename T>
T* At(const std::vector<engine::Ref<T>>& list, std::size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

void Play(const std::vector<engine::Ref<TweenAnimator>>& list, std::size_t i, int tween) {
  if (auto* animator = At(list, i)) animator->PerformTween(tween);
}

}  // namespace

void ScriptedTutorial::Start() { StartRoutine(Script()); }

// Showing plays tween entry 0 and hiding plays entry 1, so the animator of each objective line
// must hold its tweens in that order.
void ScriptedTutorial::ShowLine(std::size_t i) const { Play(objectiveTexts, i, 0); }
void ScriptedTutorial::HideLine(std::size_t i) const { Play(objectiveTexts, i, 1); }
void ScriptedTutorial::ShowWorkerText(std::size_t i) const { Play(workerTexts, i, 0); }
void ScriptedTutorial::ShowCheckMark(std::size_t i) const { Play(mainObjectiveCheckMarks, i, 0); }

void ScriptedTutorial::SetLine(std::size_t i, const std::string& text) const {
  auto* line = At(objectiveTexts, i);
  if (!line) return;
  if (auto* label = line->gameObject()->GetComponentInChildren<engine::Text>(true)) label->text = text;
}

void ScriptedTutorial::HideLineObject(std::size_t i) const {
  if (auto* line = At(objectiveTexts, i)) line->gameObject()->SetActive(false);
}

Station* ScriptedTutorial::StationAt(std::size_t i) const { return At(stations, i); }

engine::Vec2 ScriptedTutorial::PositionOf(std::size_t i) const {
  const Station* station = StationAt(i);
  // A missing station yields the origin, which a caller cannot tell from a station that really
  // stands there.
  if (!station) return {};
  const engine::Vec3 p = station->gameObject()->transform().position();
  return {p.x, p.y};
}

std::int32_t ScriptedTutorial::WorkersAt(std::size_t i) const {
  const Station* station = StationAt(i);
  // A missing station or worker manager counts as having no workers, so a script waiting for staff
  // keeps waiting.
  if (!station || !station->stationWorkerManager) return 0;
  return static_cast<std::int32_t>(station->stationWorkerManager->assignedWorkers.size());
}

bool ScriptedTutorial::StationProjectCompleted(std::size_t i) const {
  const Station* station = StationAt(i);
  return station && station->stationProject && station->stationProject->projectCompleted;
}

bool ScriptedTutorial::StationProjectPaid(std::size_t i) const {
  const Station* station = StationAt(i);
  return station && station->stationProject && station->stationProject->resourcesPaid;
}

std::int32_t ScriptedTutorial::InSite(std::size_t i, ResourceTypes kind) const {
  const Station* station = StationAt(i);
  if (!station || !station->stationResourceManager) return 0;
  const ResourceCountMap& inSite = station->stationResourceManager->resourcesInSite;
  // A kind without an entry counts as zero.
  return inSite.ContainsKey(kind) ? inSite[kind] : 0;
}

void ScriptedTutorial::Pulse(std::size_t i, bool on) const {
  if (auto* animator = At(stationsBaseAnimators, i)) animator->SetBool(Station::kPulsateParameter, on);
}

void ScriptedTutorial::SetMenuEnabled(std::size_t i, bool enabled) const {
  Station* station = StationAt(i);
  if (station && station->stationCanvas) station->stationCanvas->selectionMenuActive = enabled;
}

engine::Vec2 ScriptedTutorial::ButtonAt(const Project* project, engine::Vec2 fallback) {
  // The caller's fallback position is used when there is no project or its button object is gone,
  // so a hint still has somewhere to point.
  if (!project || !project->projectButtonObj) return fallback;
  const engine::Vec3 p = project->projectButtonObj->transform().position();
  return {p.x, p.y};
}

engine::Vec2 ScriptedTutorial::RailButtonAt(std::size_t i, engine::Vec2 fallback) const {
  const Station* station = StationAt(i);
  return ButtonAt(station ? station->railroadProject.get() : nullptr, fallback);
}

void ScriptedTutorial::PulseRailButton(std::size_t i, bool on) const {
  const Station* station = StationAt(i);
  engine::GameObject* button =
      station && station->railroadProject ? station->railroadProject->projectButtonObj.get() : nullptr;
  if (auto* animator = button ? button->GetComponent<engine::Animator>() : nullptr)
    animator->SetBool(StationCanvas::kPulsate, on);
}

void ScriptedTutorial::AddResources(std::size_t i, ResourceTypes kind, int count) const {
  const Station* station = StationAt(i);
  if (!station || !station->stationResourceManager) return;
  // Units are added one by one through AddResource; a count of zero or less adds nothing.
  for (int n = 0; n < count; ++n) station->stationResourceManager->AddResource(kind);
}

bool ScriptedTutorial::Joined(std::size_t a, std::size_t b) const {
  auto* tracks = TrackController::instance();
  Station* from = StationAt(a);
  Station* to = StationAt(b);
  // The route query takes the same flags as GameObjective::CheckIfRouteObjectiveCompleted, so a
  // lesson and a route level agree on what counts as joined.
  return tracks && from && to && !tracks->GetShortestRouteBetweenStations(from, to, true, false).empty();
}

void ScriptedTutorial::GoalMet() { GameObjective::ObjectiveMet(); }

void ScriptedTutorial::ZoomOutTo(float width) {
  CameraFitter* fitter = CameraFitter::Instance.get();
  if (!fitter) return;
  StartRoutine(fitter->MoveCameraToFittingPos(width, 1));
  if (auto* tween = fitter->gameObject()->GetComponent<TweenAnimator>()) tween->PerformTween(0);
}

void ScriptedTutorial::DragHint(std::size_t from, std::size_t to, Cycle cycle) {
  // Both positions are read once, here; a station that moves later needs a new hint.
  StartNewCheckForHelp(0, PositionOf(from), PositionOf(to), cycle.wait, cycle.start);
  shownDrag_ = StaffingDrag{from, to};
  PlayCue(kLookCue);
}

void ScriptedTutorial::TapHint(engine::Vec2 at, Cycle cycle) {
  // The end point is a dummy, because HelperFingerClick ignores it; finger 1 is expected to be of
  // that type.
  StartNewCheckForHelp(1, at, {0, 0}, cycle.wait, cycle.start);
  // The tap has replaced any drag cycle, so no drag is recorded as shown any more.
  shownDrag_.reset();
  PlayCue(kLookCue);
}

// Builds a list of posts for StaffingHint and translates its answer back to station indices. With
// four stations and wanted posts for stations 2 and 0, the order is 2, 0, 1, 3; a hint from
// position 3 to position 0 then means a drag from station 3 to station 2. Returns nothing when
// StaffingHint has no move to suggest.
std::optional<StaffingDrag> ScriptedTutorial::HintFor(
    const std::vector<std::pair<std::size_t, std::int32_t>>& wanted) const {
  // Posts in the order of need first, then every other station as a source.
  std::vector<std::size_t> order;
  std::vector<StaffingPost> posts;
  for (const auto& [station, count] : wanted) {
    order.push_back(station);
    posts.push_back({WorkersAt(station), count});
  }
  for (std::size_t i = 0; i < stations.size(); ++i) {
    if (std::find(order.begin(), order.end(), i) != order.end()) continue;
    order.push_back(i);
    // Stations that were not asked for want zero workers, so they enter the list without a need of
    // their own.
    posts.push_back({WorkersAt(i), 0});
  }
  const auto hint = StaffingHint(posts);
  if (!hint) return std::nullopt;
  return StaffingDrag{order[hint->from], order[hint->to]};
}

bool ScriptedTutorial::Dragging() {
  const auto* assigner = WorkerAssigner::instance();
  return assigner && !assigner->currentlyAssigningWorkers.empty();
}

void ScriptedTutorial::SendStep(int step) const {
  const std::string label = "Step" + std::to_string(step);
  Plumkin::GoogleAnalytics::TrackEvent("Behaviour", StepAction(), label, Plumkin::GoogleAnalytics::NO_VALUE);
  // The step list of a played lesson is easy to read back from a headless run's log.
  engine::Log::Info("tutorial " + std::string(StepAction()) + " " + label);
  // Step 0 is tracked and logged but makes no sound.
  if (step > 0) PlayCue(kStepCue);
}

void ScriptedTutorial::PlayCue(std::string_view cue) {
  if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(cue);
}

void ScriptedTutorial::ZoomingAllowed(bool allowed) {
  if (CameraFitter* fitter = CameraFitter::Instance.get()) fitter->zoomingAllowed = allowed;
}

void ScriptedTutorial::FrameWidth(float unitsSize) {
  if (CameraFitter* fitter = CameraFitter::Instance.get()) {
    // The new size is stored before the two recalculations, so that they run with it and not with
    // the old one.
    fitter->UnitsSize = unitsSize;
    fitter->ComputeResolution();
    fitter->CalculateBounds();
  }
}

void ScriptedTutorial::DisplayWon() {
  if (auto* finish = FinishCanvas::instance()) finish->DisplayWon();
}

// Before the pick-up the source pulses; once workers are being dragged, the pulse moves to the
// destination.
void ScriptedTutorial::PickUpHint(std::size_t pickFrom, std::size_t bringTo) const {
  const bool dragging = Dragging();
  Pulse(pickFrom, !dragging);
  Pulse(bringTo, dragging);
}

// Shows the drag that brings the stations closer to the wanted staffing, where wanted[i] is the
// count for station i. The hint is worked out only while nothing is being dragged, so it does not
// change in the middle of a drag.
void ScriptedTutorial::GuideStaffing(StaffingGuide& guide, const std::vector<std::int32_t>& wanted, Cycle cycle,
                                     bool allowPickUp) {
  if (!Dragging()) {
    std::vector<std::pair<std::size_t, std::int32_t>> posts;
    for (std::size_t i = 0; i < wanted.size(); ++i) posts.emplace_back(i, wanted[i]);
    const auto hint = HintFor(posts);
    // An unchanged hint is left running; restarting it on each call would reset the finger's wait
    // and replay the cue.
    if (hint != guide.shown) {
      StopGuide(guide);
      if (hint) {
        // StopGuide does not take this permission back, so the station stays open for pick-up
        // after the hint ends.
        if (Station* from = StationAt(hint->from); from && allowPickUp) from->workerPickupAllowed = true;
        DragHint(hint->from, hint->to, cycle);
      }
      guide.shown = hint;
    }
  }
  // Runs on each call, also during a drag, so that the pulse follows the player's hand while the
  // hint stays the same.
  if (guide.shown) PickUpHint(guide.shown->from, guide.shown->to);
}

void ScriptedTutorial::StopGuide(StaffingGuide& guide) {
  // Without this return, a guide that shows nothing would stop a help cycle that someone else
  // started.
  if (!guide.shown) return;
  Pulse(guide.shown->from, false);
  Pulse(guide.shown->to, false);
  StopHint(0);
  // Cleared last, because the two Pulse calls above still read the stations from it.
  guide.shown.reset();
}

MenuWalkthrough::Gesture ScriptedTutorial::Walkthrough(MenuWalkthrough& walk, std::size_t s, Cycle stationCycle,
                                                       engine::Vec2 buttonAt, std::optional<engine::Vec2> farAt,
                                                       Cycle farCycle) {
  Station* station = StationAt(s);
  // Leaves before Check is called, so the walk-through's progress is untouched.
  if (!station) return MenuWalkthrough::Gesture::None;
  const auto* manager = StationManager::instance();
  const bool coverOn = manager && manager->cover && manager->cover->activeSelf();
  // Choosing a rail's far end hides the menu; the walk-through still counts it as open then.
  const auto* tracks = TrackController::instance();
  const bool planningHere =
      manager && manager->TrackPlanningActive() && tracks && tracks->startStationOfCurrentProject.get() == station;
  const bool menuOpen = (station->stationCanvas && station->stationCanvas->IsSelectionMenuShown()) || planningHere;
  // Must be set before Check. The cover matters only when there is a far target, and the TapFar
  // case below dereferences farAt, so that gesture may come only when farAt has a value.
  walk.watchCover = farAt.has_value();
  const auto gesture = walk.Check(menuOpen, coverOn);
  switch (gesture) {
    case MenuWalkthrough::Gesture::TapStation: TapHint(PositionOf(s), stationCycle); break;
    case MenuWalkthrough::Gesture::TapButton: TapHint(buttonAt, kButtonCycle); break;
    case MenuWalkthrough::Gesture::TapFar: TapHint(*farAt, farCycle); break;
    // The remaining gestures start no hint here; the caller learns of them through the return
    // value.
    default: break;
  }
  return gesture;
}

}  // namespace game
