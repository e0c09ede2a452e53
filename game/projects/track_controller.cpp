/*
 * Keeps the rail and aqueduct track lists, answers questions about them and controls which unbuilt
 * tracks are visible. Simple queries scan the chosen list and skip empty references. Route queries
 * first bring that network's graph up to date with the station manager's list, then search it and
 * copy the outcome into allNodes. That node set is shared by both networks, so it describes
 * whichever was searched last.
 */
#include "game/projects/track_controller.h"

#include <cstdint>
#include <memory>

#include "engine/core/game_object.h"
#include "game/projects/railroad_project.h"
#include "game/projects/track.h"
#include "game/world/station.h"
#include "game/world/station_manager.h"

namespace game {

void TrackController::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, tracks);
  RB_FIELD(v, scenarioTracks);
  RB_FIELD(v, startStationOfCurrentProject);
  RB_FIELD(v, scenarioTrack);
  RB_FIELD(v, railroadsBuilt);
  v.Field("aqueducksBuilt", aqueductsBuilt);
}

// Hidden at the start, apart from tracks already marked started or built.
void TrackController::Start() { HideAllTracks(); }

Track* TrackController::GetTrack(const Station* station0, const Station* station1, TrackNetwork network) const {
  for (const auto& ref : Tracks(network))
    if (Track* track = ref.get(); track && track->ConnectsStations(station0, station1)) return track;
  return nullptr;
}

std::vector<Track*> TrackController::GetAllTrackOfStation(const Station* station, TrackNetwork network) const {
  std::vector<Track*> found;
  for (const auto& ref : Tracks(network))
    if (Track* track = ref.get(); track && track->StationConnects(station)) found.push_back(track);
  return found;
}

std::vector<Station*> TrackController::GetStationsWhereTrackCanBeBuilt(const Station* startStation,
                                                                       TrackNetwork network) const {
  std::vector<Station*> found;
  for (const auto& ref : Tracks(network))
    if (const Track* track = ref.get())
      if (Station* far = track->ConnectsStations(startStation)) found.push_back(far);
  return found;
}

void TrackController::PreviewTrack(const Station* station) {
  // Clearing both networks first leaves no earlier preview on screen, even when no track joins the
  // two stations.
  HideAllTracks();
  if (Track* track = GetTrack(station, startStationOfCurrentProject.get(), NetworkOf(scenarioTrack))) track->PreviewTrack();
}

void TrackController::HideAllTracks() {
  // Both networks are covered whatever scenarioTrack says, since a preview may remain from the
  // other one.
  for (const auto* list : {&tracks, &scenarioTracks})
    for (const auto& ref : *list)
      if (Track* track = ref.get(); track && !track->trackBuilt && !track->startedBuilding) track->HideTrack();
}

std::int32_t TrackController::TracksLeftToBuild(const Station* station, TrackNetwork network) const {
  std::int32_t left = 0;
  for (const Track* track : GetAllTrackOfStation(station, network))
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
  // A station can have a rail project, an aqueduct project, both or neither, so each is asked on
  // its own.
  if (start->railroadProject) start->railroadProject->CheckIfThereAreProjectsLeft();
  if (start->aqueductProject) start->aqueductProject->CheckIfThereAreProjectsLeft();
}

const StationRouteGraph& TrackController::RouteGraphOf(TrackNetwork network) {
  // An object that outlives the call lets both branches below yield a reference, so the station
  // list is not copied on each query. Without a station manager the graph has no nodes.
  static const std::vector<engine::Ref<Station>> noStations;
  const auto* stations = StationManager::instance();
  StationRouteGraph& graph = Graph(network);
  graph.Refresh(stations ? stations->allStations : noStations, Tracks(network));
  return graph;
}

std::vector<Station*> TrackController::GetShortestRouteBetweenStations(Station* startStation, Station* endStation,
                                                                        bool onlyBuiltTrack, TrackNetwork network) {
  // The refresh comes before the search so that node numbers match the current stations. The
  // search needs the mutable graph fetched next, because it stores its results there.
  RouteGraphOf(network);
  StationRouteGraph& graph = Graph(network);
  std::vector<Station*> route = graph.ShortestRoute(startStation, endStation, onlyBuiltTrack);
  KeepNodes(graph);
  return route;
}

// Has to follow a search on the same graph, since costs and previous nodes are read by the current
// node numbers.
void TrackController::KeepNodes(const StationRouteGraph& graph) {
  const std::vector<Station*>& stations = graph.NodeStations();
  const RouteSearch& search = graph.LastSearch();
  // The count is settled before any links are written, so every previous node already exists.
  // Going from 5 stations to 3 destroys the last two nodes, and pointers to them end there; the
  // others keep their addresses because each is allocated separately.
  if (allNodes.size() > stations.size()) allNodes.resize(stations.size());
  while (allNodes.size() < stations.size()) allNodes.push_back(std::make_unique<ConnectionNode>());
  for (RouteGraph::Node node = 0; node < stations.size(); ++node) {
    const RouteGraph::Node previous = search.Previous(node);
    *allNodes[node] = {stations[node], previous == RouteGraph::kNone ? nullptr : allNodes[previous].get(),
                       search.Cost(node)};
  }
}

}  // namespace game
