#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "game/core/mono_singleton.h"
#include "game/projects/station_route_graph.h"

namespace game {

class Station;
class Track;

// A node of the route search.
struct ConnectionNode {
  Station* station = nullptr;
  ConnectionNode* prevNode = nullptr;
  float cost = static_cast<float>(2147483647);  // not reached yet
};

// The two networks of a level. Operations that take a plain bool `scenarioTrack` mean the
// aqueduct network when it is true.
enum class TrackNetwork { rail, aqueduct };

constexpr TrackNetwork NetworkOf(bool scenarioTrack) { return scenarioTrack ? TrackNetwork::aqueduct : TrackNetwork::rail; }

// Owns the rail network (`tracks`) and the aqueduct network (`scenarioTracks`), answers
// questions about them and shows their previews. Routes come from one StationRouteGraph per
// network, rebuilt only when its tracks or the station list change.
class TrackController : public MonoSingleton<TrackController> {
  RB_COMPONENT(TrackController)

 public:
  std::vector<engine::Ref<Track>> tracks;
  std::vector<engine::Ref<Track>> scenarioTracks;

  // run-time:
  engine::Ref<Station> startStationOfCurrentProject;
  bool scenarioTrack = false;
  std::int32_t railroadsBuilt = 0;
  std::int32_t aqueductsBuilt = 0;
  // The node set of the latest route search: one node per listed station, with its cost and
  // the node before it.
  std::vector<std::unique_ptr<ConnectionNode>> allNodes;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  const std::vector<engine::Ref<Track>>& Tracks(TrackNetwork network) const {
    return network == TrackNetwork::aqueduct ? scenarioTracks : tracks;
  }

  // The first track of the list joining the two stations, or null.
  Track* GetTrack(const Station* station0, const Station* station1, TrackNetwork network) const;
  Track* GetTrack(const Station* station0, const Station* station1, bool scenarioTrack) const {
    return GetTrack(station0, station1, NetworkOf(scenarioTrack));
  }
  std::vector<Track*> GetAllTrackOfStation(const Station* station, TrackNetwork network) const;
  std::vector<Track*> GetAllTrackOfStation(const Station* station, bool scenarioTrack) const {
    return GetAllTrackOfStation(station, NetworkOf(scenarioTrack));
  }
  std::vector<Station*> GetStationsWhereTrackCanBeBuilt(const Station* startStation, TrackNetwork network) const;
  std::vector<Station*> GetStationsWhereTrackCanBeBuilt(const Station* startStation, bool scenarioTrack) const {
    return GetStationsWhereTrackCanBeBuilt(startStation, NetworkOf(scenarioTrack));
  }
  void PreviewTrack(const Station* station);
  void HideAllTracks();
  std::int32_t TracksLeftToBuild(const Station* station, TrackNetwork network) const;
  std::int32_t TracksLeftToBuild(const Station* station, bool scenarioTrack) const {
    return TracksLeftToBuild(station, NetworkOf(scenarioTrack));
  }
  void ReplaceStationWithAnother(const Station* replaceFrom, Station* replaceTo);
  void CheckIfThereAreProjectLeftInStartStation();

  // The stations of the cheapest route, start first and end last; empty when there is none.
  // Equal costs keep the route found first: among open nodes of equal cost the one opened first
  // is expanded first. Cheap enough to call every frame.
  std::vector<Station*> GetShortestRouteBetweenStations(Station* startStation, Station* endStation,
                                                        bool onlyBuiltTrack, TrackNetwork network);
  std::vector<Station*> GetShortestRouteBetweenStations(Station* startStation, Station* endStation,
                                                        bool onlyBuiltTrack, bool scenarioTrack) {
    return GetShortestRouteBetweenStations(startStation, endStation, onlyBuiltTrack, NetworkOf(scenarioTrack));
  }
  // The up-to-date route graph of a network, for callers that ask many questions at once
  // (which stations finished track joins). Valid until the network next changes.
  const StationRouteGraph& RouteGraphOf(TrackNetwork network);

 private:
  StationRouteGraph& Graph(TrackNetwork network) {
    return network == TrackNetwork::aqueduct ? aqueductRoutes_ : railRoutes_;
  }
  // Copies the latest search into allNodes.
  void KeepNodes(const StationRouteGraph& graph);

  StationRouteGraph railRoutes_;
  StationRouteGraph aqueductRoutes_;
};

}  // namespace game
