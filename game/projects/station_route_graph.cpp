#include "game/projects/station_route_graph.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "game/projects/track.h"
#include "game/world/station.h"

namespace game {

StationRouteGraph::TrackInput StationRouteGraph::InputOf(const Track* track) {
  if (!track) return {nullptr, nullptr, 0, false};
  return {track->connectedSite0.get(), track->connectedSite1.get(), track->lengh, track->trackBuilt};
}

bool StationRouteGraph::Refresh(const std::vector<engine::Ref<Station>>& stations,
                                const std::vector<engine::Ref<Track>>& tracks) {
  if (built_ && Matches(stations, tracks)) return false;
  Rebuild(stations, tracks);
  return true;
}

bool StationRouteGraph::Matches(const std::vector<engine::Ref<Station>>& stations,
                                const std::vector<engine::Ref<Track>>& tracks) const {
  if (tracks.size() != trackInputs_.size()) return false;
  for (std::size_t t = 0; t < tracks.size(); ++t)
    if (!(InputOf(tracks[t].get()) == trackInputs_[t])) return false;
  std::size_t node = 0;
  for (const auto& ref : stations) {
    Station* station = ref.get();
    if (!station) continue;
    if (node == nodeStations_.size() || nodeStations_[node] != station) return false;
    ++node;
  }
  return node == nodeStations_.size();
}

void StationRouteGraph::Rebuild(const std::vector<engine::Ref<Station>>& stations,
                                const std::vector<engine::Ref<Track>>& tracks) {
  nodeStations_.clear();
  nodeOfStation_.clear();
  for (const auto& ref : stations) {
    Station* station = ref.get();
    if (!station) continue;
    nodeOfStation_[station] = static_cast<RouteGraph::Node>(nodeStations_.size());
    nodeStations_.push_back(station);
  }

  trackInputs_.clear();
  std::vector<RouteGraph::Edge> edges;
  // A pair joined twice costs the first track's length either way, as the first track found for
  // the pair is the one a hop is priced by.
  std::unordered_map<std::uint64_t, float> pairLength;
  for (const auto& ref : tracks) {
    const TrackInput input = InputOf(ref.get());
    trackInputs_.push_back(input);
    const RouteGraph::Node a = NodeOf(input.site0);
    const RouteGraph::Node b = NodeOf(input.site1);
    if (a == RouteGraph::kNone || b == RouteGraph::kNone || a == b) continue;
    const auto [low, high] = std::minmax(a, b);
    const float length = pairLength.try_emplace((std::uint64_t{low} << 32) | high, input.lengh).first->second;
    edges.push_back({a, b, length, input.built});
  }
  graph_ = RouteGraph(nodeStations_.size(), edges);
  built_ = true;
  ++version_;
}

RouteGraph::Node StationRouteGraph::NodeOf(const Station* station) const {
  if (!station) return RouteGraph::kNone;
  const auto found = nodeOfStation_.find(station);
  return found == nodeOfStation_.end() ? RouteGraph::kNone : found->second;
}

std::vector<Station*> StationRouteGraph::ShortestRoute(const Station* start, const Station* end, bool onlyBuiltTrack) {
  const RouteGraph::Node from = NodeOf(start);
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
