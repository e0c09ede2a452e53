/*
 * Runs the building of one track at a time, from the player's selection to the finished link, for
 * railroads and aqueducts. Selecting a project records its station in the shared TrackController;
 * starting it looks up the track between the two stations, progress fades that track in, and
 * completion marks it built. Completion also has effects across the network: railroads may pay out
 * side quests, and aqueducts may bring stations into reach of water. Afterwards the project's
 * flags are reset so that it can run again.
 */
#include "game/projects/railroad_project.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "game/flow/game_objective.h"
#include "game/flow/timer.h"
#include "game/flow/tutorial_controller.h"
#include "game/presentation/sounds_controller.h"
#include "game/projects/track.h"
#include "game/projects/track_controller.h"
#include "game/workers/worker.h"
#include "game/workers/worker_manager.h"
#include "game/workers/worker_status.h"
#include "game/world/station.h"
#include "game/world/station_manager.h"
#include "game/world/station_worker_manager.h"
#include "game/world/water_station.h"

namespace game {

namespace {

// Shared by both kinds of project; scenario is true for the aqueduct network. Each singleton may
// be absent, in which case its steps are skipped.
void Select(Station* station, bool scenario) {
  if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(Project::kClickCue);
  auto* stations = StationManager::instance();
  auto* tracks = TrackController::instance();
  // A far end chosen while planning on the other network must not survive the switch: its
  // confirmation would start a track that network does not have.
  if (stations) stations->RailroadBuildStationChanged();
  if (tracks) {
    tracks->HideAllTracks();
    tracks->scenarioTrack = scenario;
  }
  // Runs after the old tracks are hidden and the network flag is set, so that the highlighting is
  // not undone and the controller already agrees on the network.
  if (stations) stations->HighlightAllStationsThatCanBeConnected(station, scenario);
  if (tracks) tracks->startStationOfCurrentProject = station;
}

// Sets the sprite and its decorations to white with the given alpha, replacing whatever tint they
// had.
void SetTrackAlpha(Track& track, float alpha) {
  if (track.trackSprite) track.trackSprite->materialColor = {1, 1, 1, alpha};
  for (const auto& decoration : track.objectsAppearWithTrack)
    if (decoration) decoration->color = {1, 1, 1, alpha};
}

// The level's water station: the first one the station manager lists.
WaterStation* LevelWaterStation() {
  auto* stations = StationManager::instance();
  if (!stations) return nullptr;
  for (const auto& ref : stations->allStations)
    if (auto* water = dynamic_cast<WaterStation*>(ref.get())) return water;
  return nullptr;
}

}  // namespace

// Visits the inherited fields first. AqueductProject calls this too, then adds its own fields.
void RailroadProject::RailroadFields(engine::FieldVisitor& v) {
  ProjectFields(v);
  RB_FIELD(v, currentlyBuildingTrack);
}

void RailroadProject::Fields(engine::FieldVisitor& v) { RailroadFields(v); }

// A virtual call, so an aqueduct project runs its own version of the check from here.
void RailroadProject::Start() { CheckIfThereAreProjectsLeft(); }

void RailroadProject::ProjectSelected() { Select(myStation.get(), false); }

// Looks up the track by this project's station and the start station last recorded in the
// controller. IsAqueduct picks the network. The result is null without a controller, and callers
// must allow for that.
Track* RailroadProject::GetTrackToBuild() {
  auto* tracks = TrackController::instance();
  return tracks ? tracks->GetTrack(myStation.get(), tracks->startStationOfCurrentProject.get(), IsAqueduct()) : nullptr;
}

void RailroadProject::CheckIfThereAreProjectsLeft() {
  auto* tracks = TrackController::instance();
  if (!tracks || !projectButtonObj) return;
  projectButtonObj->SetActive(tracks->TracksLeftToBuild(myStation.get(), false) > 0);
}

// The track is looked up once and kept in currentlyBuildingTrack, because a later selection can
// change the controller's start station while the work goes on.
void RailroadProject::ProjectStarted() {
  Project::ProjectStarted();
  // Stays off until CompleteProject turns it on again, since the project has room for one current
  // track.
  if (projectButton) projectButton->interactable = false;
  currentlyBuildingTrack = GetTrackToBuild();
  if (Track* track = currentlyBuildingTrack.get()) {
    if (track->trackSprite) {
      track->trackSprite->SetEnabled(true);
      track->trackSprite->materialColor = {1, 1, 1, kStartedAlpha};
    }
    track->startedBuilding = true;
  }
  // Must follow the setting of startedBuilding, so that the new track no longer counts as one left
  // to start.
  CheckIfThereAreProjectsLeft();
  if (auto* tracks = TrackController::instance()) tracks->CheckIfThereAreProjectLeftInStartStation();
  if (auto* tutorial = TutorialController::instance()) tutorial->StartedRailroadProject();
}

// The argument is the share of work still to do, so it falls towards 0: at 1 the alpha is 0.1, at
// 0.25 it is 0.775 and at 0 it is 1.
void RailroadProject::ProjectProgressed(float percentage) {
  Project::ProjectProgressed(percentage);
  Track* track = currentlyBuildingTrack.get();
  if (!track) return;
  if (track->buildingParticles && !track->buildingParticles->isPlaying()) track->buildingParticles->Play();
  // Each report of progress restarts this half second, so the particles keep playing while reports
  // arrive more often than that.
  particleTimer = 0.5f;
  if (track->trackSprite && !track->trackSprite->enabled()) track->trackSprite->SetEnabled(true);
  // Fades from 0.1 to opaque as the work completes.
  SetTrackAlpha(*track, kStartedAlpha + (1 - percentage) * (1 - kStartedAlpha));
}

void RailroadProject::Update() { StopParticlesWhenDue(); }

// Kept apart from Update so that AqueductProject can call it from its own. Once the timer has run
// below zero, later frames return at once until progress sets it again.
void RailroadProject::StopParticlesWhenDue() {
  if (particleTimer <= 0) return;
  particleTimer -= engine::Time::deltaTime;
  if (particleTimer < 0 && currentlyBuildingTrack && currentlyBuildingTrack->buildingParticles)
    currentlyBuildingTrack->buildingParticles->Stop();
}

void RailroadProject::CompleteProject(bool completedAtStart) {
  Project::CompleteProject(completedAtStart);
  if (projectButton) projectButton->interactable = true;
  auto* tracks = TrackController::instance();
  // Has to come before the side quest and route checks below, which depend on the track counting
  // as built. The reference is kept afterwards, so the particle timer can still stop this track's
  // particles.
  if (currentlyBuildingTrack) currentlyBuildingTrack->trackBuilt = true;
  if (tracks) tracks->railroadsBuilt += 1;
  PayOutSideQuest();
  if (auto* objective = GameObjective::instance()) objective->CheckIfRouteObjectiveCompleted();
  // Ready to run again for the next track.
  resourcesRequested = false;
  // These flags belong to one run of the project; left set, they would carry over to the next
  // track.
  resourcesPaid = false;
  projectCompleted = false;
}

// Looks at every rail track rather than just the finished one, because a quest track built earlier
// may gain its route to the starting station only through a later link.
void RailroadProject::PayOutSideQuest() {
  auto* tracks = TrackController::instance();
  auto* roster = WorkerManager::instance();
  if (!tracks) return;
  // Copied: spawning workers must not disturb the walk over the controller's list.
  const std::vector<engine::Ref<Track>> railTracks = tracks->tracks;
  for (const auto& ref : railTracks) {
    Track* track = ref.get();
    if (!track || !track->trackBuilt || !track->questTrack || track->questCompleted) continue;
    // Only quest tracks consult the timer; a level without one has no side quest to pay.
    auto* timer = Timer::instance();
    if (!timer || timer->sideQuestDone || !roster) continue;
    // An empty route means that the quest track is not yet joined to the starting station. It
    // stays unpaid and is tried again at the next completion.
    if (tracks->GetShortestRouteBetweenStations(track->connectedSite0.get(), roster->startingStation.get(), true, false)
            .empty())
      continue;
    if (auto* tutorial = TutorialController::instance()) tutorial->QuestFinished();
    timer->QuestCompleted();
    if (Station* questStation = track->questStation.get()) {
      const engine::Vec3 at = questStation->transform().position();
      for (std::int32_t i = 0; i < track->questWorkers; ++i)
        roster->SpawnAndAssignWorker(questStation->stationWorkerManager.get(), at);
    }
    // Keeps later completions from paying for this track again, and is set even when it has no
    // quest station.
    track->questCompleted = true;
  }
}

void AqueductProject::Start() {
  RailroadProject::Start();
  // Half the water station's own rate: 10 per second there gives 5 here. This replaces the value
  // held in the field, which stays in use only when the level has no water station.
  if (WaterStation* water = LevelWaterStation()) fillAmount = water->fillPerSecond * 0.5f;
}

void AqueductProject::Update() {
  StopParticlesWhenDue();
  if (!connectedToWaterStation || !myStation || !myStation->stationWorkerManager) return;
  // Scaled by frame time, so 5 per second over a 0.02 second frame is 0.1. Each eligible worker
  // gets the full amount; it is not shared out.
  const float amount = fillAmount * engine::Time::deltaTime;
  for (const auto& ref : myStation->stationWorkerManager->assignedWorkers) {
    Worker* worker = ref.get();
    if (!worker || worker->currentState != Worker::WorkerState::working) continue;
    WorkerStatus* status = worker->workerStatus.get();
    if (status && status->statusType == WorkerStatus::StatusType::water) status->FillAmount(amount, true);
  }
}

void AqueductProject::CompleteProject(bool completedAtStart) {
  // The base call marks the new aqueduct as built, so it must precede the connection tests below.
  RailroadProject::CompleteProject(completedAtStart);
  auto* tracks = TrackController::instance();
  if (tracks) tracks->aqueductsBuilt += 1;
  auto* stations = StationManager::instance();
  if (!stations) return;
  // All stations are tested, since one link can connect a whole chain: if A-B is built and B is
  // now joined to the water station, A gains water as well.
  const std::vector<engine::Ref<Station>> all = stations->allStations;
  for (const auto& ref : all)
    if (Station* station = ref.get(); station && station->aqueductProject)
      station->aqueductProject->CheckIfConnectedToWaterStation();
}

void AqueductProject::CheckIfConnectedToWaterStation() {
  if (connectedToWaterStation) return;
  auto* tracks = TrackController::instance();
  WaterStation* water = LevelWaterStation();
  if (!tracks || !water) return;
  // A non-empty route is all that counts here; its length and stops are not used.
  connectedToWaterStation = !tracks->GetShortestRouteBetweenStations(myStation.get(), water, true, true).empty();
}

void AqueductProject::Fields(engine::FieldVisitor& v) {
  RailroadFields(v);
  RB_FIELD(v, connectedToWaterStation);
  RB_FIELD(v, fillAmount);
}

void AqueductProject::ProjectSelected() { Select(myStation.get(), true); }

// The base lookup already selects the aqueduct network through the overridden IsAqueduct.
Track* AqueductProject::GetTrackToBuild() { return RailroadProject::GetTrackToBuild(); }

void AqueductProject::CheckIfThereAreProjectsLeft() {
  auto* tracks = TrackController::instance();
  if (!tracks || !projectButtonObj) return;
  if (tracks->TracksLeftToBuild(myStation.get(), true) <= 0) projectButtonObj->SetActive(false);
}

}  // namespace game
