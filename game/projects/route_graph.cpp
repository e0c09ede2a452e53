/*
 * Stores an undirected network as one flat array of hops grouped by node, and searches it for
 * cheapest routes with Dijkstra's algorithm. Assign also groups nodes joined by built edges, so
 * that connection queries need no search. RouteSearch reads the graph without changing it and
 * keeps its own buffers, which hold the results of the latest search. Negative lengths do not suit
 * the search, because a closed node is not opened again.
 */
#include "game/projects/route_graph.h"

#include <algorithm>
#include <numeric>

namespace game {

namespace {

// Finds the representative of a node's group, shortening the chain as it climbs by linking nodes
// to their grandparents.
RouteGraph::Node Root(std::vector<RouteGraph::Node>& parent, RouteGraph::Node node) {
  while (parent[node] != node) node = parent[node] = parent[parent[node]];
  return node;
}

}  // namespace

void RouteGraph::Assign(std::size_t nodeCount, std::span<const Edge> edges) {
  const auto joins = [nodeCount](const Edge& edge) { return edge.a < nodeCount && edge.b < nodeCount && edge.a != edge.b; };
  // Counts are stored one place to the right so that the running sum turns them into start
  // offsets. For edges 0-1 and 1-2 over three nodes, 0, 1, 2, 1 becomes 0, 1, 3, 4, and node 1
  // owns hops 1 and 2.
  hopStart_.assign(nodeCount + 1, 0);
  for (const Edge& edge : edges) {
    if (!joins(edge)) continue;
    ++hopStart_[edge.a + 1];
    ++hopStart_[edge.b + 1];
  }
  std::partial_sum(hopStart_.begin(), hopStart_.end(), hopStart_.begin());
  hops_.resize(hopStart_.back());
  fill_.assign(hopStart_.begin(), hopStart_.end() - 1);
  builtPart_.resize(nodeCount);
  std::iota(builtPart_.begin(), builtPart_.end(), Node{0});
  for (const Edge& edge : edges) {
    // Must be the same test as in the counting pass, or hops would spill into a neighbour's range.
    if (!joins(edge)) continue;
    hops_[fill_[edge.a]++] = {edge.b, edge.length, edge.built};
    hops_[fill_[edge.b]++] = {edge.a, edge.length, edge.built};
    if (edge.built) builtPart_[Root(builtPart_, edge.a)] = Root(builtPart_, edge.b);
  }
  // Flattens the chains so that two nodes are connected exactly when their entries are equal.
  for (Node node = 0; node < nodeCount; ++node) builtPart_[node] = Root(builtPart_, node);
  // Hops keep edge order, so the first earlier hop to the same node carries the first length.
  for (Node node = 0; node < nodeCount; ++node)
    for (std::uint32_t h = hopStart_[node]; h < hopStart_[node + 1]; ++h)
      for (std::uint32_t k = hopStart_[node]; k < h; ++k)
        if (hops_[k].to == hops_[h].to) {
          // Parallel edges of lengths 4 and 2, in that order, both cost 4. Only the length is
          // copied, so each hop keeps its own built flag.
          hops_[h].length = hops_[k].length;
          break;
        }
}

bool RouteGraph::ConnectedByBuiltEdges(Node a, Node b) const {
  return a < NodeCount() && b < NodeCount() && builtPart_[a] == builtPart_[b];
}

std::span<const RouteGraph::Hop> RouteGraph::HopsFrom(Node node) const {
  if (node >= NodeCount()) return {};
  return {hops_.data() + hopStart_[node], hops_.data() + hopStart_[node + 1]};
}

std::vector<RouteGraph::Node> RouteSearch::Find(const RouteGraph& graph, RouteGraph::Node start,
                                                RouteGraph::Node end, bool onlyBuilt) {
  using Node = RouteGraph::Node;
  const std::size_t nodes = graph.NodeCount();
  enum : std::uint8_t { kUnseen, kOpen, kClosed };
  cost_.assign(nodes, kUnreached);
  previous_.assign(nodes, RouteGraph::kNone);
  state_.assign(nodes, kUnseen);
  order_.assign(nodes, 0);
  open_.clear();
  // Checked after the buffers are reset, so Cost and Previous do not report an older search.
  if (start >= nodes) return {};

  // A min-heap on (cost, order) hands out nodes in the order an open list scanned for the first
  // lowest cost would.
  const auto later = [](const OpenEntry& x, const OpenEntry& y) {
    return x.cost > y.cost || (x.cost == y.cost && x.order > y.order);
  };
  std::uint32_t opened = 0;
  cost_[start] = 0;
  state_[start] = kOpen;
  order_[start] = opened++;
  open_.push_back({0, order_[start], start});

  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), later);
    const OpenEntry entry = open_.back();
    open_.pop_back();
    // A lowered cost pushes a fresh entry; the outdated one surfaces only after its node closed.
    if (state_[entry.node] == kClosed || entry.cost != cost_[entry.node]) continue;
    // Tested when the node leaves the heap, not when it is first seen, because a cheaper route may
    // turn up in between. Nodes still open at this point keep provisional costs.
    if (entry.node == end) {
      std::vector<Node> route;
      for (Node node = end; node != RouteGraph::kNone; node = previous_[node]) route.push_back(node);
      std::reverse(route.begin(), route.end());
      return route;
    }
    state_[entry.node] = kClosed;

    for (const RouteGraph::Hop& hop : graph.HopsFrom(entry.node)) {
      if ((onlyBuilt && !hop.built) || state_[hop.to] == kClosed) continue;
      const float cost = cost_[entry.node] + hop.length;
      if (cost_[hop.to] > cost) {
        cost_[hop.to] = cost;
        previous_[hop.to] = entry.node;
        if (state_[hop.to] == kUnseen) {
          state_[hop.to] = kOpen;
          // Given once, at first opening. A later, cheaper route keeps this number, so its place
          // among equal costs does not change.
          order_[hop.to] = opened++;
        }
        open_.push_back({cost, order_[hop.to], hop.to});
        std::push_heap(open_.begin(), open_.end(), later);
      }
    }
  }
  return {};
}

}  // namespace game
