#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "game/projects/route_graph.h"

namespace game {

class Station;
class Track;

// One track network as a RouteGraph over the station manager's stations. Track and station
// fields are plain public values written from many places, so instead of trusting every writer
// to report a change, the graph keeps exactly what it was built from and compares it on each
// use: one pass over the lists, no allocation. Only a real difference rebuilds the graph.
class StationRouteGraph {
 public:
  // Brings the graph up to date with the stations (in list order; empty references are left
  // out) and the tracks. True when it had to be rebuilt.
  bool Refresh(const std::vector<engine::Ref<Station>>& stations, const std::vector<engine::Ref<Track>>& tracks);

  // The answers below are for the lists given to the latest Refresh.
  // The stations of the cheapest route, start first; empty when there is none.
  std::vector<Station*> ShortestRoute(const Station* start, const Station* end, bool onlyBuiltTrack);
  // Finished track joins the two stations (a station is joined to itself when it is listed).
  bool ConnectedByBuiltTrack(const Station* a, const Station* b) const;

  // How many times the graph has been built: changes exactly when the network did.
  std::uint64_t version() const { return version_; }
  // One per node, in node order: the station, and from the latest search its cost and the
  // node before it.
  const std::vector<Station*>& NodeStations() const { return nodeStations_; }
  const RouteSearch& LastSearch() const { return search_; }

 private:
  // What one track adds to the graph; an absent track or end reads as null.
  struct TrackInput {
    const Station* site0;
    const Station* site1;
    float length;
    bool built;
    bool operator==(const TrackInput&) const = default;
  };
  static TrackInput InputOf(const Track* track);
  bool Matches(const std::vector<engine::Ref<Station>>& stations, const std::vector<engine::Ref<Track>>& tracks) const;
  void Rebuild(const std::vector<engine::Ref<Station>>& stations, const std::vector<engine::Ref<Track>>& tracks);
  void IndexNodes();
  // The node of a station, the last one when it is listed twice; kNone when it is not listed.
  RouteGraph::Node NodeOf(const Station* station) const;

  bool built_ = false;
  std::uint64_t version_ = 0;
  std::vector<Station*> nodeStations_;
  std::vector<TrackInput> trackInputs_;
  // Open addressing by station (Fibonacci hashing), reused between rebuilds.
  std::vector<std::pair<const Station*, RouteGraph::Node>> nodeTable_;
  int nodeTableShift_ = 62;
  std::vector<RouteGraph::Edge> edges_;
  RouteGraph graph_;
  RouteSearch search_;
};

}  // namespace game
