/*
 * Shows a station's state on its canvas and handles its project menu and the confirmation of a
 * planned track. Opening the menu switches worker selection off and closing it switches it on
 * again. The worker badge changes colour and pulses once when projects are queued but nobody is
 * assigned. For a planned track, the canvas previews the route, shows an arrow with the cost and
 * arms the station for the confirming tap. Station::Awake sets myStation, through which the canvas
 * reads and changes the station.
 */
#include "game/world/station_canvas.h"

#include <algorithm>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/presentation/sounds_controller.h"
#include "game/projects/railroad_project.h"
#include "game/projects/track_controller.h"
#include "game/world/menu_placement.h"
#include "game/world/selection_menu.h"
#include "game/world/station.h"
#include "game/world/station_manager.h"
#include "game/world/station_worker_manager.h"

namespace game {

void StationCanvas::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, baseImage);
  RB_FIELD(v, stationName);
  RB_FIELD(v, additionalInformation);
  RB_FIELD(v, backgroundImage);
  RB_FIELD(v, stationCanvas);
  RB_FIELD(v, confirmArrow);
  RB_FIELD(v, confirmArrowImage);
  RB_FIELD(v, projectFill);
  RB_FIELD(v, checkMarkResourceDisplay);
  RB_FIELD(v, assignedWorkerCount);
  RB_FIELD(v, moneyFill);
  // This name is spelled unlike the member, so it is given by hand; renaming the member must leave
  // the string alone.
  v.Field("selectionMeniuActive", selectionMenuActive);
  RB_FIELD(v, selectionMenu);
  RB_FIELD(v, moneyAmountObj);
  RB_FIELD(v, moneyAmountText);
  RB_FIELD(v, assignedWorkerBG);
  RB_FIELD(v, assignedWorkerBGDefaultColor);
  RB_FIELD(v, assignedWorkerBGRedColor);
  RB_FIELD(v, railroadImage);
  RB_FIELD(v, aqueductImage);
  RB_FIELD(v, myStation);
}

void StationCanvas::Start() {
  // Hides the panel directly instead of through CloseSelectionMenu, so worker selection is left as
  // it is.
  if (selectionMenu) selectionMenu->gameObject()->SetActive(false);
  UpdateWorkerText();
  CheckAssignedWorkerBGColor();
}

bool StationCanvas::IsSelectionMenuShown() const {
  return selectionMenu && selectionMenu->gameObject()->activeSelf();
}

void StationCanvas::OpenSelectionMenu() {
  if (!selectionMenuActive) return;
  if (IsSelectionMenuShown()) {
    CloseSelectionMenu();
    return;
  }
  // A station with nothing to build (a mushroom patch) would open an empty panel.
  if (selectionMenu && !selectionMenu->HasChoices()) return;
  if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(kClickCue);
  // Comes before this menu is shown: closing it afterwards would hide it and switch worker
  // selection back on.
  if (auto* stations = StationManager::instance()) stations->CloseAllSelectionMenus();
  if (selectionMenu) {
    selectionMenu->gameObject()->SetActive(true);
    selectionMenu->Appear();
  }
  if (myStation && myStation->stationWorkerManager) myStation->stationWorkerManager->EnableWorkerSelection(false);
}

void StationCanvas::CloseSelectionMenu() {
  if (selectionMenu) selectionMenu->gameObject()->SetActive(false);
  if (myStation && myStation->stationWorkerManager) myStation->stationWorkerManager->EnableWorkerSelection(true);
}

void StationCanvas::UpdateWorkerText() {
  if (!assignedWorkerCount || !myStation || !myStation->stationWorkerManager) return;
  assignedWorkerCount->text = std::to_string(myStation->stationWorkerManager->assignedWorkers.size());
}

void StationCanvas::CheckAssignedWorkerBGColor() {
  if (!myStation) return;
  const bool hasWorkers = myStation->stationWorkerManager && !myStation->stationWorkerManager->assignedWorkers.empty();
  const bool warn = !myStation->currentProjects.empty() && !hasWorkers;
  if (assignedWorkerBG) assignedWorkerBG->color = warn ? assignedWorkerBGRedColor : assignedWorkerBGDefaultColor;
  // Runs on every check, so two pulses never overlap and a worker's arrival ends the warning. A
  // repeated check while the warning holds starts the delay again.
  StopPulsate();
  if (warn) assignedWorkersPulsate = StartRoutine(WorkerPulsate());
}

void StationCanvas::StopPulsate() {
  if (!assignedWorkersPulsate) return;
  StopRoutine(assignedWorkersPulsate);
  assignedWorkersPulsate = {};
  // A routine stopped in mid-pulse never reaches its own switch-off, so the animator's flag is
  // cleared here.
  if (assignedWorkerBG) SetPulsate(assignedWorkerBG->gameObject(), false);
}

// Gives a single pulse after a delay and then ends. The badge is checked again after each wait, as
// it may have gone in the meantime.
engine::Routine StationCanvas::WorkerPulsate() {
  co_await engine::WaitSeconds(kPulseDelaySeconds);
  if (assignedWorkerBG) SetPulsate(assignedWorkerBG->gameObject(), true);
  co_await engine::WaitSeconds(kPulseSeconds);
  if (assignedWorkerBG) SetPulsate(assignedWorkerBG->gameObject(), false);
}

void StationCanvas::SetPulsate(engine::GameObject* object, bool on) {
  if (!object) return;
  if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetBool(kPulsate, on);
}

void StationCanvas::StationSelectedForRailroadBuilding() {
  TrackController* tracks = TrackController::instance();
  if (!tracks || !myStation) return;
  tracks->PreviewTrack(myStation.get());
  if (confirmArrow) {
    confirmArrow->SetActive(true);
    SetPulsate(confirmArrow.get(), true);
  }
  // From here the next tap on this station counts as the confirmation in Station::OnPointerClick.
  myStation->canStartRailroadProject = true;

  Station* start = tracks->startStationOfCurrentProject.get();
  if (!start) return;
  const bool aqueduct = tracks->scenarioTrack;
  // The cost is read from the start station, because that is the station whose project gets
  // started, not the tapped one.
  const Project* project = aqueduct ? static_cast<const Project*>(start->aqueductProject.get())
                                    : static_cast<const Project*>(start->railroadProject.get());
  if (confirmArrowImage) confirmArrowImage->sprite = aqueduct ? aqueductImage : railroadImage;
  if (project) ShowTrackCost(project->resourcesToBuild);
  // Has to follow ShowTrackCost, since only the children shown at this moment count towards the
  // arrow's box.
  KeepConfirmArrowInView();
}

void StationCanvas::KeepConfirmArrowInView() {
  auto* arrow = confirmArrow ? confirmArrow->GetComponent<engine::RectTransform>() : nullptr;
  engine::Vec2 viewMin, viewMax;
  if (!arrow || !SelectionMenu::ViewInCanvasUnits(transform(), viewMin, viewMax)) return;
  // The authored place is remembered once and every shift is measured from it; otherwise shifts
  // from earlier calls would add up.
  if (!confirmArrowHome_) confirmArrowHome_ = arrow->anchoredPosition();
  // The box of the arrow with every shown child (its cost sign), around the authored place.
  const engine::Vec2 home = *confirmArrowHome_;
  engine::Vec2 low = home - arrow->sizeDelta() * 0.5f, high = home + arrow->sizeDelta() * 0.5f;
  for (engine::GameObject* child : confirmArrow->transform().children()) {
    const auto* rect = child->GetComponent<engine::RectTransform>();
    if (!rect || !child->activeSelf()) continue;
    const engine::Vec2 at = home + rect->anchoredPosition(), half = rect->sizeDelta() * 0.5f;
    // The box grows to take in each child. An arrow of 40 by 40 at (0, 0) with a 60 by 20 child at
    // (0, 50) spans (-30, -20) to (30, 60), with its centre at (0, 20).
    low = {std::min(low.x, at.x - half.x), std::min(low.y, at.y - half.y)};
    high = {std::max(high.x, at.x + half.x), std::max(high.y, at.y + half.y)};
  }
  const engine::Vec2 centre = (low + high) * 0.5f;
  const engine::Vec2 kept = KeepBoxInside(centre, high - low, viewMin, viewMax, kArrowMargin);
  // The box's centre need not be the arrow's own place, so only the difference is applied: a
  // centre moved from (0, 20) to (-10, 20) shifts the arrow by (-10, 0) from home.
  arrow->SetAnchoredPosition(home + (kept - centre));
}

void StationCanvas::ShowTrackCost(const ResourceCountMap& cost) {
  // Slots fill from 0 in the order of the cost's entries: two resources on four slots use 0 and 1,
  // and the last loop turns off 2 and 3.
  std::size_t slot = 0;
  for (const auto& entry : cost) {
    checkMarkResourceDisplay.TurnOn(slot);
    checkMarkResourceDisplay.DisplayPrice(slot, entry.resourceType, entry.count);
    ++slot;
  }
  // Every slot past the cost goes, so a longer cost shown before leaves nothing behind.
  for (std::size_t i = slot; i < checkMarkResourceDisplay.amount.size(); ++i) checkMarkResourceDisplay.TurnOff(i);
}

// One call registers the canvas and the selection menu it opens.
void RegisterStationCanvasComponents() {
  engine::ComponentRegistry::Register<StationCanvas>();
  engine::ComponentRegistry::Register<SelectionMenu>();
}

}  // namespace game
