#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace game {

// A network as plain numbers: nodes 0..n-1 and undirected edges with a length and a built flag.
// It knows nothing of stations or tracks, so routing rules can be checked on graphs of a few
// nodes. Immutable once made; the parts joined by built edges are found on construction.
class RouteGraph {
 public:
  using Node = std::uint32_t;
  static constexpr Node kNone = UINT32_MAX;

  struct Edge {
    Node a;
    Node b;
    float length;
    bool built;
  };

  RouteGraph() = default;
  // Edges naming a node outside 0..nodeCount-1, or the same node twice, join nothing. Each node
  // tries its edges in the order given, which decides between routes of equal cost. A pair
  // joined by several edges costs the first one's length on each of them: the first edge found
  // for a pair prices every hop between the two.
  RouteGraph(std::size_t nodeCount, std::span<const Edge> edges) { Assign(nodeCount, edges); }
  // Makes this the graph of the nodes and edges, reusing its buffers.
  void Assign(std::size_t nodeCount, std::span<const Edge> edges);

  std::size_t NodeCount() const { return hopStart_.empty() ? 0 : hopStart_.size() - 1; }
  // Built edges join the two nodes, directly or through other nodes; a node reaches itself.
  bool ConnectedByBuiltEdges(Node a, Node b) const;

  struct Hop {
    Node to;
    float length;
    bool built;
  };
  std::span<const Hop> HopsFrom(Node node) const;

 private:
  std::vector<std::uint32_t> hopStart_;  // per node, into hops_; one more entry than nodes
  std::vector<Hop> hops_;
  std::vector<Node> builtPart_;  // per node, a representative of its built part
  std::vector<std::uint32_t> fill_;  // per node, where its next hop goes while assigning
};

// Cheapest routes over a RouteGraph. Among open nodes of equal cost the one opened first is
// expanded first, and only a strictly lower cost replaces a node's route, so of two equally
// cheap routes the one found first stays. The working buffers are kept between searches.
class RouteSearch {
 public:
  static constexpr float kUnreached = static_cast<float>(2147483647);

  // The nodes of the cheapest route from start to end, both included; empty when end cannot be
  // reached. An end of kNone searches everything reachable from start and returns empty.
  std::vector<RouteGraph::Node> Find(const RouteGraph& graph, RouteGraph::Node start, RouteGraph::Node end,
                                     bool onlyBuilt);

  // From the latest search: each node's cost (kUnreached when not reached) and the node before
  // it on its cheapest route (kNone at the start and at nodes not reached).
  float Cost(RouteGraph::Node node) const { return cost_[node]; }
  RouteGraph::Node Previous(RouteGraph::Node node) const { return previous_[node]; }

 private:
  struct OpenEntry {
    float cost;
    std::uint32_t order;  // when the node was first opened: breaks ties
    RouteGraph::Node node;
  };
  std::vector<float> cost_;
  std::vector<RouteGraph::Node> previous_;
  std::vector<std::uint8_t> state_;
  std::vector<std::uint32_t> order_;
  std::vector<OpenEntry> open_;
};

}  // namespace game
