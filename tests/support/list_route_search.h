#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "game/projects/track.h"
#include "game/projects/track_controller.h"
#include "game/world/station.h"
#include "game/world/station_manager.h"

namespace testing_support {

// The plain route search the game's must match exactly: a fresh node per listed station, an open
// list scanned for the first lowest cost, a closed list, and linear scans to find nodes. The
// reference for tests and the baseline for benchmarks; fills controller.allNodes as the game's
// search does.
inline std::vector<game::Station*> ListRouteSearch(game::TrackController& controller, game::Station* startStation,
                                                   game::Station* endStation, bool onlyBuiltTrack, bool scenario) {
  using game::ConnectionNode;
  using game::Station;
  auto& allNodes = controller.allNodes;
  allNodes.clear();
  if (auto* stations = game::StationManager::instance())
    for (const auto& ref : stations->allStations)
      if (Station* station = ref.get()) allNodes.push_back(std::make_unique<ConnectionNode>(ConnectionNode{station}));
  auto nodeOf = [&allNodes](const Station* station) {
    ConnectionNode* found = nullptr;
    for (const auto& node : allNodes)
      if (node->station == station) found = node.get();  // the last match, as the scan goes
    return found;
  };
  auto contains = [](const std::vector<ConnectionNode*>& list, const ConnectionNode* node) {
    return std::find(list.begin(), list.end(), node) != list.end();
  };
  auto routeTo = [](const ConnectionNode* end) {
    std::vector<Station*> route;
    for (const ConnectionNode* node = end; node; node = node->prevNode) route.push_back(node->station);
    std::reverse(route.begin(), route.end());
    return route;
  };

  ConnectionNode* start = startStation ? nodeOf(startStation) : nullptr;
  if (!start) return {};
  start->cost = 0;
  std::vector<ConnectionNode*> open{start};
  std::vector<ConnectionNode*> closed;

  while (!open.empty()) {
    // Only a strictly lower cost replaces the candidate: among equals, the earliest added wins.
    auto best = open.begin();
    for (auto it = open.begin(); it != open.end(); ++it)
      if ((*it)->cost < (*best)->cost) best = it;
    ConnectionNode* current = *best;
    if (current->station == endStation) return routeTo(current);
    open.erase(best);
    closed.push_back(current);

    for (const game::Track* track : controller.GetAllTrackOfStation(current->station, scenario)) {
      if (onlyBuiltTrack && !track->trackBuilt) continue;
      ConnectionNode* neighbour = nodeOf(track->GetOtherStation(current->station));
      if (!neighbour || contains(closed, neighbour)) continue;
      const game::Track* hop = controller.GetTrack(current->station, neighbour->station, scenario);
      const float cost = current->cost + (hop ? hop->length : track->length);
      if (neighbour->cost > cost) {
        neighbour->cost = cost;
        neighbour->prevNode = current;
        if (!contains(open, neighbour)) open.push_back(neighbour);
      }
    }
  }
  return {};
}

}  // namespace testing_support
