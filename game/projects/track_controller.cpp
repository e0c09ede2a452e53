#include "game/projects/track_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/projects/railroad_project.h"
#include "game/projects/track.h"
#include "game/world/station.h"
#include "game/world/station_manager.h"

namespace game {

void TrackController::Fields(engine::FieldVisitor& v) {
  v.Field("tracks", tracks);
  v.Field("scenarioTracks", scenarioTracks);
  v.Field("startStationOfCurrentProject", startStationOfCurrentProject);
  v.Field("scenarioTrack", scenarioTrack);
  v.Field("railroadsBuilt", railroadsBuilt);
  v.Field("aqueducksBuilt", aqueducksBuilt);
}

void TrackController::Start() { HideAllTracks(); }

Track* TrackController::GetTrack(const Station* station0, const Station* station1, bool scenario) const {
  for (const auto& ref : Network(scenario))
    if (Track* track = ref.get(); track && track->ConnectsStations(station0, station1)) return track;
  return nullptr;
}

std::vector<Track*> TrackController::GetAllTrackOfStation(const Station* station, bool scenario) const {
  std::vector<Track*> found;
  for (const auto& ref : Network(scenario))
    if (Track* track = ref.get(); track && track->StationConnects(station)) found.push_back(track);
  return found;
}

std::vector<Station*> TrackController::GetStationsWhereTrackCanBeBuilt(const Station* startStation, bool scenario) const {
  std::vector<Station*> found;
  for (const auto& ref : Network(scenario))
    if (const Track* track = ref.get())
      if (Station* far = track->ConnectsStations(startStation)) found.push_back(far);
  return found;
}

void TrackController::PreviewTrack(const Station* station) {
  HideAllTracks();
  if (Track* track = GetTrack(station, startStationOfCurrentProject.get(), scenarioTrack)) track->PreviewTrack();
}

void TrackController::HideAllTracks() {
  for (const auto* list : {&tracks, &scenarioTracks})
    for (const auto& ref : *list)
      if (Track* track = ref.get(); track && !track->trackBuilt && !track->startedBuilding) track->HideTrack();
}

std::int32_t TrackController::TracksLeftToBuild(const Station* station, bool scenario) const {
  std::int32_t left = 0;
  for (const Track* track : GetAllTrackOfStation(station, scenario))
    if (!track->trackBuilt && !track->startedBuilding) ++left;
  return left;
}

void TrackController::ReplaceStationWithAnother(const Station* replaceFrom, Station* replaceTo) {
  for (const auto* list : {&tracks, &scenarioTracks}) {
    for (const auto& ref : *list) {
      Track* track = ref.get();
      if (!track) continue;
      track->ReplaceStation(replaceFrom, replaceTo);
      // The quest's workers must appear at the station that now stands there.
      if (replaceFrom && track->questStation == replaceFrom) track->questStation = replaceTo;
    }
  }
}

void TrackController::CheckIfThereAreProjectLeftInStartStation() {
  Station* start = startStationOfCurrentProject.get();
  if (!start) return;
  if (start->railroadProject) start->railroadProject->CheckIfThereAreProjectsLeft();
  if (start->aqueductProject) start->aqueductProject->CheckIfThereAreProjectsLeft();
}

ConnectionNode* TrackController::NodeOf(const Station* station) const {
  ConnectionNode* found = nullptr;
  for (const auto& node : allNodes)
    if (node->station == station) found = node.get();  // the last match, as the scan goes
  return found;
}

std::vector<Station*> TrackController::GetShortestRouteBetweenStations(Station* startStation, Station* endStation,
                                                                        bool onlyBuiltTrack, bool scenario) {
  allNodes.clear();
  if (auto* stations = StationManager::instance())
    for (const auto& ref : stations->allStations)
      if (Station* station = ref.get()) allNodes.push_back(std::make_unique<ConnectionNode>(ConnectionNode{station}));

  ConnectionNode* start = startStation ? NodeOf(startStation) : nullptr;
  if (!start) return {};
  start->cost = 0;
  std::vector<ConnectionNode*> open{start};
  std::vector<ConnectionNode*> closed;
  auto contains = [](const std::vector<ConnectionNode*>& list, const ConnectionNode* node) {
    return std::find(list.begin(), list.end(), node) != list.end();
  };

  while (!open.empty()) {
    // Only a strictly lower cost replaces the candidate: among equals, the earliest added wins.
    auto best = open.begin();
    for (auto it = open.begin(); it != open.end(); ++it)
      if ((*it)->cost < (*best)->cost) best = it;
    ConnectionNode* current = *best;

    if (current->station == endStation) {
      std::vector<Station*> route;
      for (const ConnectionNode* node = current; node; node = node->prevNode) route.push_back(node->station);
      std::reverse(route.begin(), route.end());
      return route;
    }
    open.erase(best);
    closed.push_back(current);

    for (const Track* track : GetAllTrackOfStation(current->station, scenario)) {
      if (onlyBuiltTrack && !track->trackBuilt) continue;
      ConnectionNode* neighbour = NodeOf(track->GetOtherStation(current->station));
      if (!neighbour || contains(closed, neighbour)) continue;
      const Track* hop = GetTrack(current->station, neighbour->station, scenario);
      const float cost = current->cost + (hop ? hop->lengh : track->lengh);
      if (neighbour->cost > cost) {
        neighbour->cost = cost;
        neighbour->prevNode = current;
        if (!contains(open, neighbour)) open.push_back(neighbour);
      }
    }
  }
  return {};
}

}  // namespace game
