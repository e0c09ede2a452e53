#include "game/projects/track_controller.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>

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

namespace {

// Fibonacci hashing: the top bits of the product pick one of 2^(64 - shift) slots.
std::size_t Slot(const Station* station, int shift) {
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(station));
  return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift);
}

std::vector<Station*> RouteTo(const ConnectionNode* end) {
  std::vector<Station*> route;
  for (const ConnectionNode* node = end; node; node = node->prevNode) route.push_back(node->station);
  std::reverse(route.begin(), route.end());
  return route;
}

}  // namespace

void TrackController::ResetNodes() {
  std::size_t count = 0;
  if (auto* stations = StationManager::instance()) {
    for (const auto& ref : stations->allStations) {
      Station* station = ref.get();
      if (!station) continue;
      if (count == allNodes.size()) allNodes.push_back(std::make_unique<ConnectionNode>());
      *allNodes[count++] = ConnectionNode{station};
    }
  }
  allNodes.resize(count);
}

void TrackController::IndexNodes() {
  std::size_t size = 4;
  nodeTableShift_ = 62;
  while (size < allNodes.size() * 2) {
    size *= 2;
    --nodeTableShift_;
  }
  nodeTable_.assign(size, {nullptr, 0});
  const std::size_t mask = size - 1;
  for (std::uint32_t i = 0; i < allNodes.size(); ++i) {
    const Station* station = allNodes[i]->station;
    std::size_t slot = Slot(station, nodeTableShift_);
    while (nodeTable_[slot].first && nodeTable_[slot].first != station) slot = (slot + 1) & mask;
    nodeTable_[slot] = {station, i};  // a station listed twice keeps its last node
  }
}

std::int64_t TrackController::NodeIndex(const Station* station) const {
  if (!station || nodeTable_.empty()) return -1;
  const std::size_t mask = nodeTable_.size() - 1;
  for (std::size_t slot = Slot(station, nodeTableShift_); nodeTable_[slot].first; slot = (slot + 1) & mask)
    if (nodeTable_[slot].first == station) return nodeTable_[slot].second;
  return -1;
}

void TrackController::BuildHops(bool scenario) {
  const std::size_t nodes = allNodes.size();
  trackEnds_.clear();
  hopStart_.assign(nodes + 1, 0);
  const auto& network = Network(scenario);
  for (const auto& ref : network) {
    const Track* track = ref.get();
    std::int64_t a = -1, b = -1;
    if (track) {
      a = NodeIndex(track->connectedSite0.get());
      b = NodeIndex(track->connectedSite1.get());
    }
    // A track with an end outside the node set, or back to its own station, never adds a hop.
    if (a < 0 || b < 0 || a == b) a = b = -1;
    trackEnds_.emplace_back(a, b);
    if (a >= 0) {
      ++hopStart_[static_cast<std::size_t>(a) + 1];
      ++hopStart_[static_cast<std::size_t>(b) + 1];
    }
  }
  for (std::size_t i = 0; i < nodes; ++i) hopStart_[i + 1] += hopStart_[i];
  hops_.resize(hopStart_[nodes]);
  nodeOrder_.assign(hopStart_.begin(), hopStart_.end() - 1);  // fill cursor per node
  for (std::size_t t = 0; t < network.size(); ++t) {
    const auto [a, b] = trackEnds_[t];
    if (a < 0) continue;
    const Track* track = network[t].get();
    hops_[nodeOrder_[static_cast<std::size_t>(a)]++] = {static_cast<std::uint32_t>(b), track->lengh, track->trackBuilt};
    hops_[nodeOrder_[static_cast<std::size_t>(b)]++] = {static_cast<std::uint32_t>(a), track->lengh, track->trackBuilt};
  }
  // A pair joined twice costs the first track's length either way. Hops keep list order, so the
  // first earlier hop to the same node carries it already.
  for (std::size_t n = 0; n < nodes; ++n)
    for (std::uint32_t h = hopStart_[n]; h < hopStart_[n + 1]; ++h)
      for (std::uint32_t k = hopStart_[n]; k < h; ++k)
        if (hops_[k].node == hops_[h].node) {
          hops_[h].lengh = hops_[k].lengh;
          break;
        }
}

std::vector<Station*> TrackController::GetShortestRouteBetweenStations(Station* startStation, Station* endStation,
                                                                        bool onlyBuiltTrack, bool scenario) {
  ResetNodes();
  const std::size_t nodes = allNodes.size();
  IndexNodes();

  const std::int64_t startIndex = NodeIndex(startStation);
  if (startIndex < 0) return {};
  BuildHops(scenario);

  enum : std::uint8_t { kUnseen, kOpen, kClosed };
  nodeState_.assign(nodes, kUnseen);
  nodeOrder_.assign(nodes, 0);
  open_.clear();
  // A min-heap on (cost, order): the same node the ordered open list would pick.
  const auto later = [](const OpenEntry& a, const OpenEntry& b) {
    return a.cost > b.cost || (a.cost == b.cost && a.order > b.order);
  };
  std::uint32_t opened = 0;
  const auto start = static_cast<std::uint32_t>(startIndex);
  allNodes[start]->cost = 0;
  nodeState_[start] = kOpen;
  nodeOrder_[start] = opened++;
  open_.push_back({0, nodeOrder_[start], start});

  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), later);
    const OpenEntry entry = open_.back();
    open_.pop_back();
    ConnectionNode* current = allNodes[entry.node].get();
    // A lowered cost pushes a fresh entry; the outdated one surfaces only after its node closed.
    if (nodeState_[entry.node] == kClosed || entry.cost != current->cost) continue;
    if (current->station == endStation) return RouteTo(current);
    nodeState_[entry.node] = kClosed;

    for (std::uint32_t h = hopStart_[entry.node]; h < hopStart_[entry.node + 1]; ++h) {
      const RouteHop& hop = hops_[h];
      if ((onlyBuiltTrack && !hop.built) || nodeState_[hop.node] == kClosed) continue;
      ConnectionNode* neighbour = allNodes[hop.node].get();
      const float cost = current->cost + hop.lengh;
      if (neighbour->cost > cost) {
        neighbour->cost = cost;
        neighbour->prevNode = current;
        if (nodeState_[hop.node] == kUnseen) {
          nodeState_[hop.node] = kOpen;
          nodeOrder_[hop.node] = opened++;
        }
        open_.push_back({cost, nodeOrder_[hop.node], hop.node});
        std::push_heap(open_.begin(), open_.end(), later);
      }
    }
  }
  return {};
}

std::vector<Station*> ListRouteSearch(TrackController& controller, Station* startStation, Station* endStation,
                                      bool onlyBuiltTrack, bool scenario) {
  auto& allNodes = controller.allNodes;
  allNodes.clear();
  if (auto* stations = StationManager::instance())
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
    if (current->station == endStation) return RouteTo(current);
    open.erase(best);
    closed.push_back(current);

    for (const Track* track : controller.GetAllTrackOfStation(current->station, scenario)) {
      if (onlyBuiltTrack && !track->trackBuilt) continue;
      ConnectionNode* neighbour = nodeOf(track->GetOtherStation(current->station));
      if (!neighbour || contains(closed, neighbour)) continue;
      const Track* hop = controller.GetTrack(current->station, neighbour->station, scenario);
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
