#include "game/projects/station_route_graph.h"

#include <algorithm>
#include <cstdint>
#include <functional>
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
    nodeOfStation_.emplace_back(station, static_cast<RouteGraph::Node>(nodeStations_.size()));
    nodeStations_.push_back(station);
  }
  // A station listed twice is found at its last node: sorted by station, later nodes first, and
  // the first entry of each station kept.
  std::sort(nodeOfStation_.begin(), nodeOfStation_.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? std::less<>{}(x.first, y.first) : x.second > y.second;
  });
  nodeOfStation_.erase(std::unique(nodeOfStation_.begin(), nodeOfStation_.end(),
                                   [](const auto& x, const auto& y) { return x.first == y.first; }),
                       nodeOfStation_.end());

  trackInputs_.clear();
  edges_.clear();
  pairs_.clear();
  for (const auto& ref : tracks) {
    const TrackInput input = InputOf(ref.get());
    trackInputs_.push_back(input);
    const RouteGraph::Node a = NodeOf(input.site0);
    const RouteGraph::Node b = NodeOf(input.site1);
    if (a == RouteGraph::kNone || b == RouteGraph::kNone || a == b) continue;
    const auto [low, high] = std::minmax(a, b);
    pairs_.emplace_back((std::uint64_t{low} << 32) | high, static_cast<std::uint32_t>(edges_.size()));
    edges_.push_back({a, b, input.lengh, input.built});
  }
  // A pair joined twice costs the first track's length either way, as the first track found for
  // the pair is the one a hop is priced by.
  std::sort(pairs_.begin(), pairs_.end());
  for (std::size_t i = 1; i < pairs_.size(); ++i)
    if (pairs_[i].first == pairs_[i - 1].first) edges_[pairs_[i].second].length = edges_[pairs_[i - 1].second].length;
  graph_.Assign(nodeStations_.size(), edges_);
  built_ = true;
  ++version_;
}

RouteGraph::Node StationRouteGraph::NodeOf(const Station* station) const {
  if (!station) return RouteGraph::kNone;
  const auto found = std::lower_bound(nodeOfStation_.begin(), nodeOfStation_.end(), station,
                                      [](const auto& entry, const Station* s) { return std::less<>{}(entry.first, s); });
  return found == nodeOfStation_.end() || found->first != station ? RouteGraph::kNone : found->second;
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
