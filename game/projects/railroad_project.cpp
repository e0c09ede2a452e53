#include "game/projects/railroad_project.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "game/flow/game_objective.h"
#include "game/presentation/sounds_controller.h"
#include "game/projects/track.h"
#include "game/projects/track_controller.h"
#include "game/world/station.h"
#include "game/world/station_manager.h"

namespace game {

namespace {

void Select(Station* station, bool scenario, bool clearPending) {
  if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(Project::kClickCue);
  auto* stations = StationManager::instance();
  auto* tracks = TrackController::instance();
  if (clearPending && stations) stations->TurnOffCanStartRailroadProject();
  if (tracks) tracks->scenarioTrack = scenario;
  if (stations) stations->HighlightAllStationsThatCanBeConnected(station, scenario);
  if (tracks) tracks->startStationOfCurrentProject = station;
}

void SetTrackAlpha(Track& track, float alpha) {
  if (track.trackSprite) track.trackSprite->materialColor = {1, 1, 1, alpha};
  for (const auto& decoration : track.objectsAppearWithTrack)
    if (decoration) decoration->color = {1, 1, 1, alpha};
}

}  // namespace

void RailroadProject::RailroadFields(engine::FieldVisitor& v) {
  ProjectFields(v);
  v.Field("currentlyBuildingTrack", currentlyBuildingTrack);
}

void RailroadProject::Fields(engine::FieldVisitor& v) { RailroadFields(v); }

void RailroadProject::Start() { CheckIfThereAreProjectsLeft(); }

void RailroadProject::ProjectSelected() { Select(myStation.get(), false, true); }

Track* RailroadProject::GetTrackToBuild() {
  auto* tracks = TrackController::instance();
  return tracks ? tracks->GetTrack(myStation.get(), tracks->startStationOfCurrentProject.get(), IsAqueduct()) : nullptr;
}

void RailroadProject::CheckIfThereAreProjectsLeft() {
  auto* tracks = TrackController::instance();
  if (!tracks || !projectButtonObj) return;
  projectButtonObj->SetActive(tracks->TracksLeftToBuild(myStation.get(), false) > 0);
}

void RailroadProject::ProjectStarted() {
  Project::ProjectStarted();
  if (projectButton) projectButton->interactable = false;
  currentlyBuildingTrack = GetTrackToBuild();
  if (Track* track = currentlyBuildingTrack.get()) {
    if (track->trackSprite) {
      track->trackSprite->SetEnabled(true);
      track->trackSprite->materialColor = {1, 1, 1, kStartedAlpha};
    }
    track->startedBuilding = true;
  }
  CheckIfThereAreProjectsLeft();
  if (auto* tracks = TrackController::instance()) tracks->CheckIfThereAreProjectLeftInStartStation();
}

void RailroadProject::ProjectProgressed(float percentage) {
  Project::ProjectProgressed(percentage);
  Track* track = currentlyBuildingTrack.get();
  if (!track) return;
  if (track->buildingParticles && !track->buildingParticles->isPlaying()) track->buildingParticles->Play();
  particleTimer = 0.5f;
  if (track->trackSprite && !track->trackSprite->enabled()) track->trackSprite->SetEnabled(true);
  // Fades from 0.1 to opaque as the work completes.
  SetTrackAlpha(*track, kStartedAlpha + (1 - percentage) * (1 - kStartedAlpha));
}

void RailroadProject::Update() {
  if (particleTimer <= 0) return;
  particleTimer -= engine::Time::deltaTime;
  if (particleTimer < 0 && currentlyBuildingTrack && currentlyBuildingTrack->buildingParticles)
    currentlyBuildingTrack->buildingParticles->Stop();
}

void RailroadProject::CompleteProject(bool completedAtStart) {
  Project::CompleteProject(completedAtStart);
  if (projectButton) projectButton->interactable = true;
  auto* tracks = TrackController::instance();
  if (currentlyBuildingTrack) currentlyBuildingTrack->trackBuilt = true;
  if (tracks) tracks->railroadsBuilt += 1;
  if (IsAqueduct() && tracks) tracks->aqueducksBuilt += 1;
  if (auto* objective = GameObjective::instance()) objective->CheckIfRouteObjectiveCompleted();
  // Ready to run again for the next track.
  resourcesRequested = false;
  resourcesPaid = false;
  projectCompleted = false;
}

void AqueductProject::Fields(engine::FieldVisitor& v) {
  RailroadFields(v);
  v.Field("connectedToWaterStation", connectedToWaterStation);
  v.Field("fillAmount", fillAmount);
}

void AqueductProject::ProjectSelected() { Select(myStation.get(), true, false); }

Track* AqueductProject::GetTrackToBuild() { return RailroadProject::GetTrackToBuild(); }

void AqueductProject::CheckIfThereAreProjectsLeft() {
  auto* tracks = TrackController::instance();
  if (!tracks || !projectButtonObj) return;
  if (tracks->TracksLeftToBuild(myStation.get(), true) <= 0) projectButtonObj->SetActive(false);
}

}  // namespace game
