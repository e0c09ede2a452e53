/*
 * Runs a station's project queue and turns pointer events into worker picks, menus and track
 * choices. StartProject appends to the queue, and workers then call Working, which either works on
 * the paid first project or sends the worker for units; completion removes the first entry and
 * moves on to the next. currentWorkTimeLeft belongs to the first entry alone, so it is set anew
 * whenever another project comes to the front. The pointer handlers mostly set flags, which Update
 * reads to pick workers while the hold lasts.
 */
#include "game/world/station.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/sounds_controller.h"
#include "game/projects/project.h"
#include "game/projects/railroad_project.h"
#include "game/projects/track_controller.h"
#include "game/workers/worker.h"
#include "game/workers/worker_assigner.h"
#include "game/world/station_canvas.h"
#include "game/world/station_manager.h"
#include "game/world/station_resource_manager.h"
#include "game/world/station_worker_manager.h"

namespace game {

// Kept apart from Fields so that derived stations can visit these fields and then add their own.
void Station::StationFields(engine::FieldVisitor& v) {
  RB_FIELD(v, specialID);
  RB_FIELD(v, stationType);
  RB_FIELD(v, stationCanvas);
  RB_FIELD(v, stationWorkerManager);
  RB_FIELD(v, stationResourceManager);
  RB_FIELD(v, stationBase);
  RB_FIELD(v, pulsateAnimation);
  RB_FIELD(v, stationProject);
  RB_FIELD(v, railroadProject);
  RB_FIELD(v, aqueductProject);
  RB_FIELD(v, dontBuildTrack);
  RB_FIELD(v, pointerIsOver);
  RB_FIELD(v, currentWorkTimeLeft);
  RB_FIELD(v, currentProjects);
  RB_FIELD(v, stationSelectableForTracks);
  RB_FIELD(v, canStartRailroadProject);
  RB_FIELD(v, stationHasTrainAssigned);
  RB_FIELD(v, workerPickupAllowed);
  RB_FIELD(v, workerDeliveryAllowed);
  RB_FIELD(v, gatherWorkers);
  RB_FIELD(v, timeFromLastWorker);
}

void Station::Fields(engine::FieldVisitor& v) { StationFields(v); }

void Station::Awake() {
  if (stationCanvas) stationCanvas->myStation = this;
  if (stationWorkerManager) stationWorkerManager->myStation = this;
  if (stationResourceManager) stationResourceManager->myStation = this;
}

Project* Station::FirstProject() const { return currentProjects.empty() ? nullptr : currentProjects.front().get(); }

bool Station::StationProjectCompleted() const { return stationProject && stationProject->projectCompleted; }

void Station::SetProjectFill(float amount) {
  if (stationCanvas && stationCanvas->projectFill) stationCanvas->projectFill->SetFillAmount(amount);
}

// Picking workers by holding the pointer on the station.
void Station::Update() {
  // Also guarantees what the lines below use unchecked: an assigner, a worker manager, and an n
  // inside both the hold times and the assigned workers.
  if (!CanSelectWorker()) return;
  const std::size_t n = WorkerAssigner::instance()->currentlyAssigningWorkers.size();
  timeFromLastWorker += engine::Time::deltaTime;
  // Each pick has its own hold time, indexed by the workers already carried. With times 0.5 and
  // 0.3 the first worker comes after just over 0.5 seconds and the second just over 0.3 seconds
  // later.
  if (timeFromLastWorker > stationWorkerManager->timeToWorkerPickUp[n]) {
    if (stationCanvas) stationCanvas->CloseSelectionMenu();
    WorkerSelected();
  }
}

bool Station::CanSelectWorker() const {
  const auto* assigner = WorkerAssigner::instance();
  const StationWorkerManager* workers = stationWorkerManager.get();
  if (!assigner || !workers) return false;
  // The number of hold times also caps a drag: with three of them, picking stops once three
  // workers are carried.
  const std::size_t n = assigner->currentlyAssigningWorkers.size();
  return pointerIsOver && gatherWorkers && !workers->assignedWorkers.empty() && n < workers->timeToWorkerPickUp.size() &&
         n < workers->assignedWorkers.size() && workerPickupAllowed;
}

void Station::WorkerSelected() {
  auto* assigner = WorkerAssigner::instance();
  // The count of workers carried so far is also the index of the next one to take, so it is read
  // before AssignWorker.
  const std::size_t n = assigner->currentlyAssigningWorkers.size();
  // A third pick in one drag: reported by analytics.
  if (n > 1) {
    if (auto* stations = StationManager::instance()) stations->multiworkerUsed = true;
  }
  if (auto* sounds = SoundsController::instance()) sounds->PlayWorkerSelected();
  timeFromLastWorker = 0;
  assigner->AssignWorker(stationWorkerManager->assignedWorkers[n].get());
  if (stationCanvas && stationCanvas->assignedWorkerCount) {
    // Carried workers still count as assigned here, so they are subtracted: five assigned and two
    // carried shows 3. The signed type keeps the subtraction from wrapping round.
    const auto remaining = static_cast<long>(stationWorkerManager->assignedWorkers.size()) -
                           static_cast<long>(assigner->currentlyAssigningWorkers.size());
    stationCanvas->assignedWorkerCount->text = std::to_string(remaining);
  }
  assigner->startingStation = this;
}

void Station::OnPointerEnter(const engine::PointerEventData&) {
  // Without pointerIsOver, CanSelectWorker refuses as well, so a station closed to deliveries does
  // not start a pick on entry either.
  if (!workerDeliveryAllowed) return;
  pointerIsOver = true;
  if (auto* assigner = WorkerAssigner::instance()) assigner->EnteredStation(this);
}

void Station::OnPointerExit(const engine::PointerEventData&) {
  // Leaving ends the hold. Coming back with the pointer still down picks nobody until it is
  // pressed again.
  gatherWorkers = false;
  pointerIsOver = false;
  if (auto* assigner = WorkerAssigner::instance()) StartRoutine(assigner->ExitedStation());
}

void Station::OnPointerDown(const engine::PointerEventData&) {
  if (stationCanvas && stationCanvas->IsSelectionMenuShown()) return;
  // Choosing a track's far end is not the moment to pick workers up.
  if (auto* stations = StationManager::instance(); stations && stations->TrackPlanningActive()) return;
  gatherWorkers = true;
}

void Station::OnPointerUp(const engine::PointerEventData&) { gatherWorkers = false; }

// A highlighted station takes two taps: the first previews the track and its cost and sets
// canStartRailroadProject, the second starts the project. A station that is not highlighted opens
// its menu, or cancels the planning if a far end is being chosen.
void Station::OnPointerClick(const engine::PointerEventData&) {
  if (!workerPickupAllowed) return;
  if (!stationSelectableForTracks) {
    // While a far end is chosen only the highlighted stations answer; any other tap gives up.
    if (auto* stations = StationManager::instance(); stations && stations->TrackPlanningActive()) {
      stations->CancelTrackPlanning();
      return;
    }
    if (stationCanvas) stationCanvas->OpenSelectionMenu();
  } else if (!canStartRailroadProject) {
    // A station still highlighted for the other network has no track to offer on this one.
    if (!HasPlannedTrack()) return;
    if (auto* stations = StationManager::instance()) stations->RailroadBuildStationChanged();
    if (stationCanvas) stationCanvas->StationSelectedForRailroadBuilding();
  } else {
    // Cleared before the checks, so a confirmation that fails needs a new preview.
    canStartRailroadProject = false;
    auto* tracks = TrackController::instance();
    if (!tracks || !HasPlannedTrack()) return;
    // The start station builds towards whatever station the controller names when it starts.
    Station* start = tracks->startStationOfCurrentProject.get();
    // This station takes the place of the start station in the controller while the project
    // starts, which is why the start was saved first. The reset afterwards leaves no station named
    // for the next planning.
    tracks->startStationOfCurrentProject = this;
    if (start) start->StartRailroadProject();
    tracks->startStationOfCurrentProject.reset();
  }
}

bool Station::HasPlannedTrack() const {
  const auto* tracks = TrackController::instance();
  return tracks && tracks->GetTrack(tracks->startStationOfCurrentProject.get(), this, tracks->scenarioTrack);
}

void Station::StartRailroadProject() {
  const auto* tracks = TrackController::instance();
  // Both branches are cast to Project because the conditional needs one common type. StartProject
  // ignores a null project, but the planning display is still put back.
  Project* project = tracks && tracks->scenarioTrack ? static_cast<Project*>(aqueductProject.get())
                                                     : static_cast<Project*>(railroadProject.get());
  StartProject(project);
  if (auto* stations = StationManager::instance()) stations->ReturnStationsToDefault();
  if (stationCanvas && stationCanvas->confirmArrow) stationCanvas->confirmArrow->SetActive(false);
}

void Station::StartProject(Project* newProject) {
  if (!newProject) return;
  if (auto* stations = StationManager::instance()) stations->CloseAllSelectionMenus();
  newProject->ProjectStarted();
  StationResourceManager* ledger = stationResourceManager.get();
  if (ledger) ledger->AddNeed(newProject->resourcesToBuild);
  currentProjects.emplace_back(newProject);
  // Alone in the queue, the new project is the first and sets the work time; behind another one it
  // must leave the running time untouched.
  if (currentProjects.size() == 1) {
    currentWorkTimeLeft = newProject->projectWorkTime;
  } else if (dynamic_cast<ObjectiveProject*>(FirstProject())) {
    // The objective waits behind any other project; work done on it is dropped.
    std::swap(currentProjects[0], currentProjects[1]);
    // With an objective O queued and A added, the queue reads A, O and the time is A's. O starts
    // again from its full work time when it returns to the front.
    currentWorkTimeLeft = FirstProject() ? FirstProject()->projectWorkTime : 0;
  }
  // Needs the project in the queue already, since the warning colour depends on a queue that is
  // not empty.
  if (stationCanvas) stationCanvas->CheckAssignedWorkerBGColor();
  if (ledger) {
    ledger->FillResourcesToBring();
    ledger->DisplayResources();
  }
}

bool Station::Working(Worker* worker) {
  Project* first = FirstProject();
  if (currentWorkTimeLeft <= 0 || !first || !worker) return false;
  if (first->resourcesPaid) {
    // The result is dropped on purpose of the return value: Working reports that the worker
    // worked, not that the project was completed.
    WorkOnPaidProject(worker->GetBuildingEfficiency());
    return true;
  }
  if (StationResourceManager* ledger = stationResourceManager.get(); ledger && ledger->GetResourcesToBringCount() == 0)
    ledger->FillResourcesToBring();
  worker->TryToBringNeededResource();
  // Fetching units is not visible work at the station, hence false.
  return false;
}

bool Station::WorkOnPaidProject(float efficiency) {
  ProgressProject(efficiency);
  // Work that ends on exactly 0 is done too; otherwise the project would never complete.
  if (currentWorkTimeLeft > 0) return false;
  CompleteProject();
  return true;
}

void Station::ProgressProject(float efficiency) {
  Project* first = FirstProject();
  if (!first) return;
  // Each worker takes off its own share: in a frame of 0.02 seconds, efficiencies of 1 and 1.5
  // together remove 0.05 seconds of work.
  currentWorkTimeLeft -= engine::Time::deltaTime * efficiency;
  // The project gets the share left and the bar the share done: 4 of 10 seconds left gives 0.4 and
  // 0.6. The project's work time must not be 0, as it is the divisor.
  first->ProjectProgressed(currentWorkTimeLeft / first->projectWorkTime);
  SetProjectFill(1 - currentWorkTimeLeft / first->projectWorkTime);
}

void Station::CompleteProject() {
  SetProjectFill(0);
  Project* first = FirstProject();
  if (!first) return;
  first->CompleteProject(false);
  // The first entry, not every entry naming the project: a project may queue itself again.
  currentProjects.erase(currentProjects.begin());
  if (stationCanvas) stationCanvas->CheckAssignedWorkerBGColor();
  if (Project* next = FirstProject()) {
    // The next project starts with its full time; work beyond the end of the finished one is not
    // carried over.
    currentWorkTimeLeft = next->projectWorkTime;
    // Its units may already lie here; it is paid now rather than on the next arrival.
    if (stationResourceManager) stationResourceManager->CheckPayment();
  }
}

}  // namespace game
