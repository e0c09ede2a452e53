/*
 * Turns one network's stations and tracks into numbered nodes and edges, and answers route and
 * connection questions in terms of stations. Refresh has to run before the questions: it compares
 * the lists with the stored inputs and, on a difference, refills the nodes, the hash table from
 * station to node, and the edges. A query translates its stations through that table, lets the
 * graph or the search work on numbers, and a route is translated back through nodeStations_.
 */
#include "game/projects/station_route_graph.h"

#include <cstddef>
#include <cstdint>

#include "game/projects/track.h"
#include "game/world/station.h"

namespace game {

StationRouteGraph::TrackInput StationRouteGraph::InputOf(const Track* track) {
  if (!track) return {nullptr, nullptr, 0, false};
  return {track->connectedSite0.get(), track->connectedSite1.get(), track->length, track->trackBuilt};
}

bool StationRouteGraph::Refresh(const std::vector<engine::Ref<Station>>& stations,
                                const std::vector<engine::Ref<Track>>& tracks) {
  // built_ makes the first call build even when both lists are empty, because empty lists would
  // match the empty initial state.
  if (built_ && Matches(stations, tracks)) return false;
  Rebuild(stations, tracks);
  return true;
}

bool StationRouteGraph::Matches(const std::vector<engine::Ref<Station>>& stations,
                                const std::vector<engine::Ref<Track>>& tracks) const {
  if (tracks.size() != trackInputs_.size()) return false;
  // Tracks are compared by position, null entries included, so a reordered list counts as a
  // change.
  for (std::size_t t = 0; t < tracks.size(); ++t)
    if (!(InputOf(tracks[t].get()) == trackInputs_[t])) return false;
  std::size_t node = 0;
  for (const auto& ref : stations) {
    Station* station = ref.get();
    if (!station) continue;
    // Null stations have no node, so node can lag behind the list position. The list may run past
    // the stored nodes, caught here, or fall short of them, caught by the final return.
    if (node == nodeStations_.size() || nodeStations_[node] != station) return false;
    ++node;
  }
  return node == nodeStations_.size();
}

void StationRouteGraph::Rebuild(const std::vector<engine::Ref<Station>>& stations,
                                const std::vector<engine::Ref<Track>>& tracks) {
  nodeStations_.clear();
  for (const auto& ref : stations)
    if (Station* station = ref.get()) nodeStations_.push_back(station);
  // NodeOf reads this table for the edges below, so it has to describe the new nodes first.
  IndexNodes();

  trackInputs_.clear();
  edges_.clear();
  for (const auto& ref : tracks) {
    const TrackInput input = InputOf(ref.get());
    trackInputs_.push_back(input);
    edges_.push_back({NodeOf(input.site0), NodeOf(input.site1), input.length, input.built});
  }
  graph_.Assign(nodeStations_.size(), edges_);
  built_ = true;
  ++version_;
}

namespace {

// The top bits of the product pick one of 2^(64 - shift) slots.
std::size_t Slot(const Station* station, int shift) {
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(station));
  return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift);
}

}  // namespace

void StationRouteGraph::IndexNodes() {
  std::size_t size = 4;
  nodeTableShift_ = 62;
  // Size and shift move together so that size stays 2^(64 - shift). For 3 stations the size goes
  // from 4 to 8 and the shift from 62 to 61, leaving the top 3 bits as slots 0 to 7. At most half
  // the slots fill, so a probe meets an empty one and ends.
  while (size < nodeStations_.size() * 2) {
    size *= 2;
    --nodeTableShift_;
  }
  nodeTable_.assign(size, {nullptr, RouteGraph::kNone});
  const std::size_t mask = size - 1;
  for (RouteGraph::Node node = 0; node < nodeStations_.size(); ++node) {
    const Station* station = nodeStations_[node];
    std::size_t slot = Slot(station, nodeTableShift_);
    while (nodeTable_[slot].first && nodeTable_[slot].first != station) slot = (slot + 1) & mask;
    nodeTable_[slot] = {station, node};  // a station listed twice keeps its last node
  }
}

RouteGraph::Node StationRouteGraph::NodeOf(const Station* station) const {
  if (!station || nodeTable_.empty()) return RouteGraph::kNone;
  const std::size_t mask = nodeTable_.size() - 1;
  for (std::size_t slot = Slot(station, nodeTableShift_); nodeTable_[slot].first; slot = (slot + 1) & mask)
    if (nodeTable_[slot].first == station) return nodeTable_[slot].second;
  return RouteGraph::kNone;
}

std::vector<Station*> StationRouteGraph::ShortestRoute(const Station* start, const Station* end, bool onlyBuiltTrack) {
  const RouteGraph::Node from = NodeOf(start);
  // The search keeps its costs and previous nodes in search_, so each call replaces what
  // LastSearch returns.
  const std::vector<RouteGraph::Node> nodes = search_.Find(graph_, from, NodeOf(end), onlyBuiltTrack);
  std::vector<Station*> route;
  route.reserve(nodes.size());
  for (const RouteGraph::Node node : nodes) route.push_back(nodeStations_[node]);
  return route;
}

bool StationRouteGraph::ConnectedByBuiltTrack(const Station* a, const Station* b) const {
  const RouteGraph::Node from = NodeOf(a);
  const RouteGraph::Node to = NodeOf(b);
  return from != RouteGraph::kNone && to != RouteGraph::kNone && graph_.ConnectedByBuiltEdges(from, to);
}

}  // namespace game
