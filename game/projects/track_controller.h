#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "game/world/mono_singleton.h"

namespace game {

class Station;
class Track;

// A node of the route search.
struct ConnectionNode {
  Station* station = nullptr;
  ConnectionNode* prevNode = nullptr;
  float cost = static_cast<float>(2147483647);  // not reached yet
};

// Owns the rail network (`tracks`) and the aqueduct network (`scenarioTracks`) and answers
// questions about them. Every operation taking scenarioTrack works on the aqueduct network when
// it is true.
class TrackController : public MonoSingleton<TrackController> {
  RB_COMPONENT(TrackController)

 public:
  std::vector<engine::Ref<Track>> tracks;
  std::vector<engine::Ref<Track>> scenarioTracks;
  engine::Ref<Station> startStationOfCurrentProject;
  bool scenarioTrack = false;
  std::int32_t railroadsBuilt = 0;
  std::int32_t aqueducksBuilt = 0;
  // The node set of the latest route search.
  std::vector<std::unique_ptr<ConnectionNode>> allNodes;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  // The first track of the list joining the two stations, or null.
  Track* GetTrack(const Station* station0, const Station* station1, bool scenarioTrack) const;
  std::vector<Track*> GetAllTrackOfStation(const Station* station, bool scenarioTrack) const;
  std::vector<Station*> GetStationsWhereTrackCanBeBuilt(const Station* startStation, bool scenarioTrack) const;
  void PreviewTrack(const Station* station);
  void HideAllTracks();
  std::int32_t TracksLeftToBuild(const Station* station, bool scenarioTrack) const;
  void ReplaceStationWithAnother(const Station* replaceFrom, Station* replaceTo);
  void CheckIfThereAreProjectLeftInStartStation();
  // The stations of the cheapest route, start first and end last; empty when there is none.
  // Equal costs keep the route found first: among open nodes of equal cost the one opened first
  // is expanded first. Cheap enough to call every frame (binary heap, nodes found by index).
  std::vector<Station*> GetShortestRouteBetweenStations(Station* startStation, Station* endStation,
                                                        bool onlyBuiltTrack, bool scenarioTrack);

 private:
  // One track end as seen from a node, in the network's list order.
  struct RouteHop {
    std::uint32_t node;
    float lengh;  // of the first track of the list joining the pair, as GetTrack answers
    bool built;   // of this track
  };
  struct OpenEntry {
    float cost;
    std::uint32_t order;  // when the node was first opened: breaks ties
    std::uint32_t node;
  };

  const std::vector<engine::Ref<Track>>& Network(bool scenario) const { return scenario ? scenarioTracks : tracks; }
  // Fills allNodes with one unreached node per station of the station manager, reusing the nodes.
  void ResetNodes();
  void IndexNodes();
  // The node index of a station (the last node of it, as a scan would find), or -1.
  std::int64_t NodeIndex(const Station* station) const;
  void BuildHops(bool scenario);

  // Scratch of the route search, kept to avoid allocating on every call.
  std::vector<std::pair<const Station*, std::uint32_t>> nodeTable_;  // open addressing by station
  int nodeTableShift_ = 62;
  std::vector<std::uint32_t> hopStart_;  // per node, into hops_
  std::vector<RouteHop> hops_;
  std::vector<std::pair<std::int64_t, std::int64_t>> trackEnds_;
  std::vector<OpenEntry> open_;
  std::vector<std::uint8_t> nodeState_;
  std::vector<std::uint32_t> nodeOrder_;
};

// The plain search the fast one must match exactly: linear scans of open and closed lists and of
// allNodes. The reference for tests and the baseline for benchmarks; fills controller.allNodes.
std::vector<Station*> ListRouteSearch(TrackController& controller, Station* startStation, Station* endStation,
                                      bool onlyBuiltTrack, bool scenarioTrack);

}  // namespace game
