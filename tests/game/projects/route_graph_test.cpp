/*
 * Checks the route search and the built-edge connection test on tiny graphs written out by hand,
 * with no engine or level behind them. A RouteGraph is made from a node count and an edge list,
 * and a RouteSearch runs over it and keeps the costs and previous nodes of its latest run. Those
 * values therefore have to be read after Find and before the next search. Much of the data pins
 * down ties and duplicate edges, where the order of the edge list decides the result.
 */
#include "game/projects/route_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using Node = RouteGraph::Node;
using Edge = RouteGraph::Edge;

// Nodes are named by letters: A is node 0, B node 1, ...
constexpr Node N(char name) { return static_cast<Node>(name - 'A'); }

// Turns a missing route into a word of its own, so found and missing routes are compared the same
// way and a failure prints readable letters.
std::string Names(const std::vector<Node>& route) {
  std::string names;
  for (const Node node : route) names += static_cast<char>('A' + node);
  return names.empty() ? "none" : names;
}

struct Scenario {
  const char* name;
  std::size_t nodes;
  // Each edge gives its two ends, its cost and whether it is built. Edges can be travelled both
  // ways.
  std::vector<Edge> edges;
  char from, to;
  bool onlyBuilt;
  const char* route;  // "none" when no route exists
  float cost;         // of the end node; ignored when there is no route
};

// Named scenarios on tiny graphs with the exact route and cost expected.
TEST(RouteGraphTest, FindsTheKnownRouteOfEachScenario) {
  // A-B-C costs 5 + 5 = 10, so it beats a direct 12 but not a direct 10 that was found first. In
  // the four-node ties B and C both reach D at cost 2, and the one whose edge from A is listed
  // first wins. For a pair joined twice, one built edge is enough to make it usable, yet the first
  // edge sets the price: 1 in the last such case, although the built edge costs 5.
  const std::vector<Scenario> scenarios = {
      {"the cheaper way round wins", 3, {{0, 1, 5, true}, {1, 2, 5, true}, {0, 2, 12, true}}, 'A', 'C', true, "ABC", 10},
      {"an equal later route never replaces the first", 3, {{0, 1, 5, true}, {1, 2, 5, true}, {0, 2, 10, true}},
       'A', 'C', true, "AC", 10},
      {"backwards, the direct hop is found first", 3, {{0, 1, 5, true}, {1, 2, 5, true}, {0, 2, 10, true}},
       'C', 'A', true, "CA", 10},
      {"equal costs go to the node opened first", 4,
       {{0, 1, 1, true}, {0, 2, 1, true}, {2, 3, 1, true}, {1, 3, 1, true}}, 'A', 'D', false, "ABD", 2},
      {"edge order decides the tie the other way", 4,
       {{0, 2, 1, true}, {0, 1, 1, true}, {2, 3, 1, true}, {1, 3, 1, true}}, 'A', 'D', false, "ACD", 2},
      {"unbuilt track counts when allowed", 3, {{0, 1, 1, true}, {1, 2, 1, false}}, 'A', 'C', false, "ABC", 2},
      {"built only takes the long way round", 4,
       {{0, 1, 1, false}, {0, 2, 4, true}, {2, 3, 4, true}, {3, 1, 4, true}}, 'A', 'B', true, "ACDB", 12},
      {"zero-length hops still lead somewhere", 3, {{0, 1, 0, true}, {1, 2, 0, true}}, 'A', 'C', true, "ABC", 0},
      {"a pair joined twice is priced by its first edge", 2, {{0, 1, 5, true}, {1, 0, 1, true}}, 'A', 'B', true, "AB", 5},
      {"even when only the second one is built", 2, {{0, 1, 1, false}, {0, 1, 5, true}}, 'B', 'A', true, "BA", 1},
      {"a node reaches itself", 2, {}, 'B', 'B', true, "B", 0},
      {"a node on its own reaches itself", 1, {{0, 0, 1, true}}, 'A', 'A', false, "A", 0},
  };
  // One search object serves all the graphs, which differ in size, so values left over from an
  // earlier scenario would show up as a wrong route or cost.
  RouteSearch search;
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    const RouteGraph graph(s.nodes, s.edges);
    EXPECT_EQ(Names(search.Find(graph, N(s.from), N(s.to), s.onlyBuilt)), s.route);
    EXPECT_FLOAT_EQ(search.Cost(N(s.to)), s.cost);
  }
}

// Cases where no route may be found, and the search must say so.
TEST(RouteGraphTest, FailsWhereNoRouteExists) {
  // Letters beyond the node count stand for nodes outside the graph: E is node 4 where only 0 and
  // 1 exist. If node 5 were accepted, its two edges would join A to B at cost 2.
  const std::vector<Scenario> scenarios = {
      {"no edges", 2, {}, 'A', 'B', false, "none", 0},
      {"only unbuilt track", 2, {{0, 1, 1, false}}, 'A', 'B', true, "none", 0},
      {"two parts", 4, {{0, 1, 1, true}, {2, 3, 1, true}}, 'A', 'D', false, "none", 0},
      {"an edge back to its own node joins nothing", 2, {{0, 0, 1, true}, {1, 1, 1, true}}, 'A', 'B', false, "none", 0},
      {"an edge to a node outside the graph joins nothing", 2, {{0, 5, 1, true}, {5, 1, 1, true}}, 'A', 'B', false,
       "none", 0},
      {"a start outside the graph", 2, {{0, 1, 1, true}}, 'E', 'B', false, "none", 0},
      {"an end outside the graph", 2, {{0, 1, 1, true}}, 'A', 'E', false, "none", 0},
  };
  RouteSearch search;
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    const RouteGraph graph(s.nodes, s.edges);
    EXPECT_EQ(Names(search.Find(graph, N(s.from), N(s.to), s.onlyBuilt)), "none");
  }
}

TEST(RouteGraphTest, ASearchLeavesEveryNodesCostAndPreviousNode) {
  // A-B 2, B-C 2, A-C 3, and D unreachable; the search to nowhere visits all it can reach.
  const RouteGraph graph(4, std::vector<Edge>{{0, 1, 2, true}, {1, 2, 2, true}, {0, 2, 3, true}});
  RouteSearch search;
  EXPECT_TRUE(search.Find(graph, N('A'), RouteGraph::kNone, false).empty());
  EXPECT_FLOAT_EQ(search.Cost(N('A')), 0);
  // The direct edge costs 3 and the way through B 2 + 2 = 4, so C keeps A as its previous node.
  EXPECT_FLOAT_EQ(search.Cost(N('C')), 3);
  EXPECT_EQ(search.Previous(N('C')), N('A'));
  EXPECT_EQ(search.Previous(N('A')), RouteGraph::kNone);
  EXPECT_FLOAT_EQ(search.Cost(N('D')), RouteSearch::kUnreached);
  EXPECT_EQ(search.Previous(N('D')), RouteGraph::kNone);
  // The buffers are reused: a second search starts clean.
  EXPECT_EQ(Names(search.Find(graph, N('D'), N('A'), false)), "none");
  // D has no edges, so this search never gets to C. A value of 3 here would be left from the first
  // search.
  EXPECT_FLOAT_EQ(search.Cost(N('C')), RouteSearch::kUnreached);
}

TEST(RouteGraphTest, BuiltPartsJoinOnlyThroughBuiltEdges) {
  // A-B built, B-C unbuilt, C-D built, D-E built; F alone.
  const RouteGraph graph(6, std::vector<Edge>{{0, 1, 1, true}, {1, 2, 1, false}, {2, 3, 1, true}, {4, 3, 1, true}});
  // Edge direction must not matter: C-E runs through D over an edge stored as E to D. F is joined
  // to itself without an edge, and G is node 6, just outside this graph of six.
  struct Case {
    char a, b;
    bool joined;
  };
  for (const Case c : {Case{'A', 'B', true}, Case{'B', 'A', true}, Case{'A', 'C', false}, Case{'C', 'E', true},
                       Case{'E', 'C', true}, Case{'F', 'F', true}, Case{'A', 'F', false}, Case{'A', 'G', false}}) {
    EXPECT_EQ(graph.ConnectedByBuiltEdges(N(c.a), N(c.b)), c.joined) << c.a << c.b;
  }
}

}  // namespace
}  // namespace game
