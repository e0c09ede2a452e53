#include "game/world/station_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/flow/game_objective.h"
#include "game/flow/tutorial_controller.h"
#include "game/progression/items_manager.h"
#include "game/projects/project.h"
#include "game/projects/railroad_project.h"
#include "game/projects/track.h"
#include "game/projects/track_controller.h"
#include "game/projects/train_controller.h"
#include "game/workers/worker_manager.h"
#include "game/world/resource_manager.h"
#include "game/world/shortcut_controller.h"
#include "game/world/station.h"
#include "game/world/station_canvas.h"
#include "game/world/station_resource_manager.h"
#include "game/world/station_worker_manager.h"

namespace game {

namespace {

// Measures in x and y only, so a station's z has no influence on which one is closest.
float PlaneDistance(const Station& station, engine::Vec2 point) {
  const engine::Vec3 at = station.transform().position();
  return (engine::Vec2{at.x, at.y} - point).Length();
}

void SetPulsate(Station& station, bool on) {
  if (station.pulsateAnimation) station.pulsateAnimation->SetBool(Station::kPulsateParameter, on);
}

void HideConfirmArrow(Station& station) {
  if (station.stationCanvas && station.stationCanvas->confirmArrow) station.stationCanvas->confirmArrow->SetActive(false);
}

// The base takes both layer and order; the canvas takes only the order and stays on its own
// sorting layer.
void SetStationSorting(Station& station, const char* layer, int order) {
  if (station.stationBase) {
    station.stationBase->sortingLayerName = layer;
    station.stationBase->sortingOrder = order;
  }
  if (station.stationCanvas && station.stationCanvas->stationCanvas) station.stationCanvas->stationCanvas->sortingOrder = order;
}

// The world position and local scale of one object onto another.
void CopyPlace(const engine::GameObject* from, engine::GameObject* to, bool scale) {
  // Either side may be missing, so callers pass optional parts unchecked; the target then keeps
  // its template place.
  if (!from || !to) return;
  to->transform().SetPosition(from->transform().position());
  if (scale) to->transform().localScale = from->transform().localScale;
}

void CopyCost(const Project* from, Project* to) {
  if (!from || !to) return;
  to->resourcesForProject = from->resourcesForProject;
  to->projectWorkTime = from->projectWorkTime;
}

// Passes null through, which CopyPlace accepts as a missing side.
engine::GameObject* ObjectOf(const engine::Component* component) { return component ? component->gameObject() : nullptr; }

}  // namespace

void StationManager::Fields(engine::FieldVisitor& v) {
  spareKey_ = {};  // the list may be read in anew
  RB_FIELD(v, allStations);
  RB_FIELD(v, cover);
  RB_FIELD(v, multiworkerUsed);
}

// Keeps the order of allStations, on which GetClosestStation relies for ties. The result is a
// separate vector, so a loop over it is not upset when the list itself is edited meanwhile.
std::vector<Station*> StationManager::Live() const {
  std::vector<Station*> live;
  for (const auto& ref : allStations)
    if (Station* station = ref.get()) live.push_back(station);
  return live;
}

void StationManager::Start() {
  auto* items = ItemsManager::instance();
  if (!items) return;
  // Taken once, before any swap edits allStations, so a special placed by an earlier pass cannot
  // become a candidate itself.
  std::vector<Station*> candidates = GetAllBasicUnbuiltStations();
  // The smaller number limits the swaps: 5 candidates and 2 chosen specials give 2, while 1
  // candidate and 3 specials give 1. It also keeps the draw below from running on an empty list,
  // since each pass removes one candidate.
  const std::size_t count = std::min(candidates.size(), items->selectedSpecialStations.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<std::string> special = items->GetSpecialStation();
    if (!special) break;
    const int index = engine::Random::Range(0, static_cast<int>(candidates.size()));
    SwitchStations(*special, candidates[static_cast<std::size_t>(index)]);
    // The drawn station has been replaced, so its pointer must leave the list before the next
    // draw. This also happens when the swap failed, so a failed place is not tried again.
    candidates.erase(candidates.begin() + index);
  }
}

// The tests depend on their order: planningSinceFrame_ is dereferenced only once
// TrackPlanningActive has shown that it holds a frame.
void StationManager::Update() {
  // A tap on open ground while a far end is being chosen gives up the plan. Taps on stations
  // and buttons were delivered before this hook and decide for themselves; the tap that began
  // the plan (this frame) does not count.
  if (!TrackPlanningActive() || *planningSinceFrame_ >= engine::Time::frameCount) return;
  if (!engine::Input::state().pointerUp() || engine::EventSystem::current().hovered()) return;
  CancelTrackPlanning();
}

bool StationManager::TrackPlanningActive() const { return planningSinceFrame_.has_value(); }

// ReturnStationsToDefault does not touch canStartRailroadProject, so that flag is cleared
// separately; otherwise a station picked as the far end would keep it after the plan is dropped.
void StationManager::CancelTrackPlanning() {
  if (auto* tracks = TrackController::instance()) tracks->startStationOfCurrentProject.reset();
  TurnOffCanStartRailroadProject();
  ReturnStationsToDefault();
}

Station* StationManager::GetClosestStation(engine::Vec2 currentPos) const {
  Station* best = nullptr;
  float distance = std::numeric_limits<float>::infinity();
  for (const auto& ref : allStations) {
    Station* station = ref.get();
    if (!station) continue;
    const float d = PlaneDistance(*station, currentPos);
    if (!best || d < distance) {
      best = station;
      distance = d;
    }
  }
  return best;
}

// Goes by gathered money above zero, not by the project itself, so a built station whose store is
// empty is left out.
std::vector<Station*> StationManager::GetStationsWithFinishedStationProject() const {
  std::vector<Station*> found;
  for (Station* station : Live())
    if (station->stationResourceManager && station->stationResourceManager->currentlyGatheredMoney > 0) found.push_back(station);
  return found;
}

bool StationManager::GatheringWorkers() const {
  const auto live = Live();
  return std::any_of(live.begin(), live.end(), [](const Station* s) { return s->gatherWorkers; });
}

// Draws from the raw list instead of Live(), so a null entry can come up; callers must expect null
// even when the list is not empty.
Station* StationManager::GetRandomStation() const {
  if (allStations.empty()) return nullptr;
  return allStations[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(allStations.size())))].get();
}

std::vector<Station*> StationManager::GetAllBasicUnbuiltStations() const {
  std::vector<Station*> found;
  for (Station* station : Live())
    if (station->stationType == Station::StationType::basic && station->stationProject && !station->stationProject->startsBuilt)
      found.push_back(station);
  return found;
}

void StationManager::CloseAllSelectionMenus() {
  for (Station* station : Live())
    if (station->stationCanvas) station->stationCanvas->CloseSelectionMenu();
}

void StationManager::UpdateAllStationWorkerCount() {
  for (Station* station : Live())
    if (station->stationCanvas) station->stationCanvas->UpdateWorkerText();
}

// The cover and the frame stamp are set before the controller is looked up, so planning counts as
// active even when no station gets highlighted. ReturnStationsToDefault undoes both.
void StationManager::HighlightAllStationsThatCanBeConnected(Station* startStation, bool scenarioTrack) {
  if (cover) cover->SetActive(true);
  planningSinceFrame_ = engine::Time::frameCount;
  const auto* tracks = TrackController::instance();
  if (!tracks) return;
  for (Station* station : tracks->GetStationsWhereTrackCanBeBuilt(startStation, scenarioTrack)) {
    // A station marked dontBuildTrack gets neither the highlight nor stationSelectableForTracks,
    // even if the controller offers it.
    if (!station || station->dontBuildTrack) continue;
    SetStationSorting(*station, kHighlightLayer, kHighlightOrder);
    SetPulsate(*station, true);
    station->stationSelectableForTracks = true;
  }
}

// Withdraws the current far end but leaves the cover, the sorting, the frame stamp and
// stationSelectableForTracks as they are, so planning goes on and another station can be picked.
void StationManager::RailroadBuildStationChanged() {
  for (Station* station : Live()) {
    station->canStartRailroadProject = false;
    HideConfirmArrow(*station);
    SetPulsate(*station, false);
  }
}

void StationManager::ReturnStationsToDefault() {
  if (cover) cover->SetActive(false);
  planningSinceFrame_.reset();
  for (Station* station : Live()) {
    // Writes fixed values and does not restore remembered ones, so after any planning a station's
    // base is on the default layer with order 0.
    SetStationSorting(*station, kDefaultLayer, 0);
    station->stationSelectableForTracks = false;
    SetPulsate(*station, false);
    HideConfirmArrow(*station);
  }
  if (auto* tracks = TrackController::instance()) tracks->HideAllTracks();
  CloseAllSelectionMenus();
}

void StationManager::TurnOffCanStartRailroadProject() {
  for (Station* station : Live()) station->canStartRailroadProject = false;
}

// Every failure returns before ReplaceInAllManagers, so the old station then stays in place and
// the managers still refer to it.
Station* StationManager::SwitchStations(const std::string& specialStationObj, Station* stationToReplace) {
  if (!stationToReplace) return nullptr;
  const engine::Transform& old = stationToReplace->transform();
  std::string error;
  engine::GameObject* copy =
      engine::Instantiate(specialStationObj, old.position(), engine::Vec3{0, 0, 0}, &transform(), &error);
  if (!copy) {
    engine::Log::Error("StationManager: special station '" + specialStationObj + "' was not placed: " + error);
    return nullptr;
  }
  copy->transform().localScale = old.localScale;
  // The special keeps the place's name, so paths naming the station (scripts, look-ups) still work.
  copy->SetName(stationToReplace->gameObject()->name());
  Station* newStation = copy->GetComponent<Station>();
  if (!newStation) {
    engine::Log::Error("StationManager: template '" + specialStationObj + "' has no Station");
    // Without this the useless copy would stay in the scene beside the old station.
    engine::Destroy(copy);
    return nullptr;
  }

  CopyCanvasPosition(stationToReplace, newStation);
  CopyResourceManager(stationToReplace, newStation);
  CopyWorkerManager(stationToReplace, newStation);
  CopyStationProject(stationToReplace, newStation);
  CopyRailroadProject(stationToReplace, newStation);
  // Only an active aqueduct project is carried over; otherwise the template's own one keeps its
  // state and cost.
  if (stationToReplace->aqueductProject && stationToReplace->aqueductProject->gameObject()->activeSelf())
    CopyAqueductProject(stationToReplace, newStation);
  ReplaceInAllManagers(stationToReplace, newStation);

  // The copied costs are rebuilt into resourcesToBuild and the cost slots.
  if (newStation->railroadProject) newStation->railroadProject->Awake();
  if (newStation->stationProject) newStation->stationProject->Awake();
  // Looks at the new station's object, which can be active from the template even when there was
  // nothing to copy from the old station.
  if (AqueductProject* aqueduct = newStation->aqueductProject.get(); aqueduct && aqueduct->gameObject()->activeSelf()) {
    aqueduct->CheckIfThereAreProjectsLeft();
    aqueduct->Awake();
  }
  // Comes last because the copy steps read the old station and `old` refers to its transform.
  engine::Destroy(stationToReplace->gameObject());
  return newStation;
}

void StationManager::CopyCanvasPosition(Station* stationToReplace, Station* newStation) {
  auto buttonOf = [](const Project* project) { return project ? project->projectButtonObj.get() : nullptr; };
  CopyPlace(buttonOf(stationToReplace->railroadProject.get()), buttonOf(newStation->railroadProject.get()), true);
  CopyPlace(buttonOf(stationToReplace->stationProject.get()), buttonOf(newStation->stationProject.get()), true);
  CopyPlace(buttonOf(stationToReplace->aqueductProject.get()), buttonOf(newStation->aqueductProject.get()), true);

  const StationCanvas* from = stationToReplace->stationCanvas.get();
  StationCanvas* to = newStation->stationCanvas.get();
  // The buttons above belong to the projects, so they are moved even when one of the stations has
  // no canvas.
  if (!from || !to) return;
  CopyPlace(from->stationName.get(), to->stationName.get(), false);
  CopyPlace(from->additionalInformation.get(), to->additionalInformation.get(), false);
  CopyPlace(ObjectOf(from->backgroundImage.get()), ObjectOf(to->backgroundImage.get()), true);
  if (from->backgroundImage && to->backgroundImage) to->backgroundImage->sprite = from->backgroundImage->sprite;
  CopyPlace(from->moneyAmountObj.get(), to->moneyAmountObj.get(), false);
}

void StationManager::CopyResourceManager(Station* stationToReplace, Station* newStation) {
  const StationResourceManager* from = stationToReplace->stationResourceManager.get();
  StationResourceManager* to = newStation->stationResourceManager.get();
  if (!from || !to) return;
  // The place's earning figures replace the template's. Money already gathered is not carried
  // over.
  to->moneyPerMinute = from->moneyPerMinute;
  to->maxGoldStored = from->maxGoldStored;
  CopyPlace(from->resourceBase.get(), to->resourceBase.get(), true);
  // Token by token; a template with more tokens than the old station keeps its own places for the rest.
  const std::size_t tokens = std::min(from->placedResources.size(), to->placedResources.size());
  for (std::size_t i = 0; i < tokens; ++i)
    CopyPlace(ObjectOf(from->placedResources[i].get()), ObjectOf(to->placedResources[i].get()), false);
  // The tokens were moved without their scale; the scale of the first token's parent is copied
  // instead. Both first entries are checked because lists may be empty or hold null.
  if (!from->placedResources.empty() && !to->placedResources.empty() && from->placedResources[0] && to->placedResources[0]) {
    engine::Transform* fromParent = from->placedResources[0]->transform().parent();
    engine::Transform* toParent = to->placedResources[0]->transform().parent();
    if (fromParent && toParent) toParent->localScale = fromParent->localScale;
  }
}

void StationManager::CopyWorkerManager(Station* stationToReplace, Station* newStation) {
  const StationWorkerManager* from = stationToReplace->stationWorkerManager.get();
  StationWorkerManager* to = newStation->stationWorkerManager.get();
  if (!from || !to) return;
  to->workingPositions = from->workingPositions;
  to->startingWorkers = from->startingWorkers;
}

void StationManager::CopyStationProject(Station* stationToReplace, Station* newStation) {
  const StationProject* from = stationToReplace->stationProject.get();
  StationProject* to = newStation->stationProject.get();
  CopyCost(from, to);
  // The new scale is derived from the old station's, not from the template's: an old scale of 1.5
  // becomes 0.99.
  if (from && to && from->station && to->station)
    to->station->transform().localScale = from->station->transform().localScale * 0.66f;
}

void StationManager::CopyRailroadProject(Station* stationToReplace, Station* newStation) {
  CopyCost(stationToReplace->railroadProject.get(), newStation->railroadProject.get());
}

void StationManager::CopyAqueductProject(Station* stationToReplace, Station* newStation) {
  AqueductProject* to = newStation->aqueductProject.get();
  if (!to) return;
  // SwitchStations later tests activeSelf to decide whether to wake this project, so without
  // activation here the copied cost would not be rebuilt.
  to->gameObject()->SetActive(true);
  if (to->projectButtonObj) to->projectButtonObj->SetActive(true);
  CopyCost(stationToReplace->aqueductProject.get(), to);
}

// Looking up the stored places stays in range because StationsWithSpare drops the lists whenever
// the length of allStations changes. A kept station whose entry became null no longer matches its
// stored pointer, which forces a rebuild.
bool StationManager::SpareListHolds(const SpareList& list) const {
  if (!list.built) return false;
  for (std::size_t i = 0; i < list.places.size(); ++i)
    if (allStations[list.places[i]].get() != list.stations[i]) return false;
  return true;
}

// The returned reference points into spare_. A later call may rebuild that list or grow spare_ and
// move its elements, so callers should finish reading before they ask again.
const std::vector<Station*>& StationManager::StationsWithSpare(ResourceTypes kind) {
  const SpareKey key{engine::Time::frameCount, ResourceCountMap::WriteGeneration(), allStations.size()};
  if (key != spareKey_) {
    spareKey_ = key;
    // One changed key lapses the lists of all kinds, but each is rebuilt only when its own kind is
    // next asked for.
    for (SpareList& list : spare_) list.built = false;
  }
  const auto k = static_cast<std::size_t>(kind);
  // Grows on demand: the first question about kind 5 makes six entries, and the new ones start
  // unbuilt.
  if (k >= spare_.size()) spare_.resize(k + 1);
  SpareList& list = spare_[k];
  if (SpareListHolds(list)) return list.stations;
  list.places.clear();
  list.stations.clear();
  for (std::size_t i = 0; i < allStations.size(); ++i) {
    Station* station = allStations[i].get();
    const StationResourceManager* ledger = station ? station->stationResourceManager.get() : nullptr;
    if (!ledger) continue;
    bool spare = true;  // a ledger without the kind stays listed, so that the asker sees the error
    // When the call throws, the assignment does not happen and spare keeps its true.
    try {
      spare = ledger->HasUnusedResource(kind);
    } catch (const MissingResourceKind&) {
    }
    if (!spare) continue;
    // The two vectors run in parallel: places[i] is where stations[i] stood in allStations.
    list.places.push_back(i);
    list.stations.push_back(station);
  }
  list.built = true;
  return list.stations;
}

// Must run while the old station still exists, because the references held elsewhere are matched
// against it.
void StationManager::ReplaceInAllManagers(Station* stationToReplace, Station* newStation) {
  std::erase_if(allStations, [stationToReplace](const engine::Ref<Station>& s) { return s == stationToReplace; });
  // One station out and one in leaves the length unchanged, so ten stay ten and the key need not
  // differ. A kept list could then still pass SpareListHolds while lacking the new station.
  spareKey_ = {};
  // The new station joins at the end, so it now loses nearest-station ties to the others.
  allStations.emplace_back(newStation);
  if (auto* tracks = TrackController::instance()) tracks->ReplaceStationWithAnother(stationToReplace, newStation);
  if (auto* shortcuts = ShortcutController::instance()) shortcuts->ReplaceStation(stationToReplace, newStation);
  if (auto* roster = WorkerManager::instance(); roster && roster->startingStation == stationToReplace)
    roster->startingStation = newStation;
  if (auto* trains = TrainController::instance()) {
    if (trains->startStation == stationToReplace) trains->startStation = newStation;
    // The track trains ride in on need not be one of the networks' tracks.
    if (trains->firstTrack) trains->firstTrack->ReplaceStation(stationToReplace, newStation);
  }
  // A route objective naming the old station would otherwise never be met.
  if (auto* objective = GameObjective::instance()) {
    if (objective->station0 == stationToReplace) objective->station0 = newStation;
    if (objective->station1 == stationToReplace) objective->station1 = newStation;
  }
  if (auto* tutorial = TutorialController::instance()) tutorial->ReplaceStation(stationToReplace, newStation);
}

}  // namespace game
