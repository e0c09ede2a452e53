/*
 * Checks how the track controller finds routes, looks up tracks, shows them and keeps its route
 * graphs up to date, in the separate rail and aqueduct networks. The fixture lays out four
 * stations and leaves the tracks to each test, which adds them, builds the level and then changes
 * track fields directly. Later queries have to notice such changes by themselves. The last test
 * compares the controller's search with a plain list-based one on random graphs, including the
 * node costs both leave behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/projects/track.h"
#include "game/projects/track_controller.h"
#include "tests/support/level_builder.h"
#include "tests/support/list_route_search.h"

namespace game {
namespace {

using testing_support::LevelBuilder;
using testing_support::ListRouteSearch;
using testing_support::RunFrames;

// Stations on a small map; tracks are added per case.
class TrackControllerTest : public ::testing::Test {
 protected:
  TrackControllerTest() {
    level.Catalogue({ResourceTypes::wood});
    // The positions only keep the stations apart. Routes go by the length given to each track,
    // which is why A-C can be 12 long across a distance of 6.
    for (const char* name : {"A", "B", "C", "D"})
      stations.push_back(level.AddStation(name, {static_cast<float>(name[0] - 'A') * 3, 0}).station);
    tracks = level.Tracks();
  }

  // Takes 'A' to 'D' only, since the letter is used directly as an index.
  Station* S(char name) const { return stations[static_cast<std::size_t>(name - 'A')]; }

  // Joins the station names along the route, start and end included, so a station's route to
  // itself is its own letter. `scenario` selects the aqueduct network.
  std::string Route(char from, char to, bool onlyBuilt, bool scenario = false) {
    std::string names;
    for (const Station* s : tracks->GetShortestRouteBetweenStations(S(from), S(to), onlyBuilt, scenario))
      names += s->gameObject()->name();
    return names.empty() ? "none" : names;
  }

  // Must come before the level, which is built on it and has to be destroyed first.
  engine::Runtime runtime;
  LevelBuilder level;
  std::vector<Station*> stations;
  TrackController* tracks = nullptr;
};

TEST_F(TrackControllerTest, TheCheaperRouteWinsAndAnEqualLaterRouteNeverReplacesTheFirst) {
  struct Case {
    float acLength;
    const char* route;
  };
  level.AddTrack(S('A'), S('B'), 5, true);
  level.AddTrack(S('B'), S('C'), 5, true);
  Track* ac = level.AddTrack(S('A'), S('C'), 12, true);
  level.Build();
  RunFrames(runtime, 1);
  // The way through B always costs 10. A direct 12 or 10.5 loses to it, 9 wins, and 10 is a tie
  // that the direct track keeps because it reaches C first.
  for (const Case c : {Case{12, "ABC"}, Case{10, "AC"}, Case{9, "AC"}, Case{10.5f, "ABC"}}) {
    ac->length = c.acLength;
    EXPECT_EQ(Route('A', 'C', true), c.route) << c.acLength;
  }
  ac->length = 10;
  EXPECT_EQ(Route('C', 'A', true), "CA") << "A is reached directly first; the equal route through B never replaces it";
}

TEST_F(TrackControllerTest, OnlyBuiltTrackCountsWhenAsked) {
  level.AddTrack(S('A'), S('B'), 1, true);
  Track* bc = level.AddTrack(S('B'), S('C'), 1, false);
  level.Build();
  RunFrames(runtime, 1);
  EXPECT_EQ(Route('A', 'C', true), "none");
  EXPECT_EQ(Route('A', 'C', false), "ABC");
  bc->startedBuilding = true;
  EXPECT_EQ(Route('A', 'C', true), "none") << "a started track is still unbuilt";
  bc->TrackBuilt();
  EXPECT_EQ(Route('A', 'C', true), "ABC");
  EXPECT_EQ(Route('A', 'D', false), "none");
  EXPECT_EQ(Route('D', 'D', true), "D");
}

TEST_F(TrackControllerTest, RailAndAqueductNetworksNeverMix) {
  level.AddTrack(S('A'), S('B'), 1, true);
  level.AddTrack(S('B'), S('C'), 1, true, /*aqueduct=*/true);
  level.Build();
  RunFrames(runtime, 1);
  EXPECT_EQ(Route('A', 'C', false, false), "none");
  // Going from A to C would take the rail A-B and then the aqueduct B-C, so neither network has a
  // route on its own.
  EXPECT_EQ(Route('A', 'C', false, true), "none");
  EXPECT_EQ(Route('B', 'C', true, true), "BC");
  EXPECT_EQ(Route('A', 'B', true, true), "none");
  EXPECT_EQ(tracks->GetTrack(S('B'), S('C'), false), nullptr);
  EXPECT_NE(tracks->GetTrack(S('C'), S('B'), true), nullptr);
}

TEST_F(TrackControllerTest, GetTrackTakesTheFirstJoiningTrackInEitherDirection) {
  Track* ab = level.AddTrack(S('A'), S('B'), 1, false);
  level.AddTrack(S('B'), S('A'), 2, false);
  level.Build();
  // The second track runs from B to A exactly as asked, yet the first one in the list is returned,
  // so direction gives no preference.
  EXPECT_EQ(tracks->GetTrack(S('B'), S('A'), false), ab);
  EXPECT_EQ(tracks->GetTrack(S('A'), S('C'), false), nullptr);
}

TEST_F(TrackControllerTest, StepsRunFromTheFirstEndAndReverseFromAnyOther) {
  Track* ab = level.AddTrack(S('A'), S('B'), 1, false);
  // The x values 0, 1, 2 show the direction: a reversed list starts with 2.
  ab->trackSteps = {{0, 0}, {1, 1}, {2, 0}};
  level.Build();
  EXPECT_EQ(&ab->GetTrackSteps(S('A')), &ab->trackSteps) << "the track's own list";
  const std::vector<engine::Vec2>& back = ab->GetTrackSteps(S('B'));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_FLOAT_EQ(back[0].x, 2);
  EXPECT_FLOAT_EQ(back[2].x, 0);
  EXPECT_NE(&back, &ab->trackSteps);
  // Anything but the first end gets the reversed steps, including null and a station the track
  // does not touch.
  EXPECT_FLOAT_EQ(ab->GetTrackSteps(nullptr)[0].x, 2);
  EXPECT_FLOAT_EQ(ab->GetTrackSteps(S('C'))[0].x, 2);
}

TEST_F(TrackControllerTest, TracksLeftToBuildAndBuildableEndsSkipStartedAndBuiltTracks) {
  Track* ab = level.AddTrack(S('A'), S('B'), 1, false);
  level.AddTrack(S('C'), S('A'), 1, false);
  level.AddTrack(S('A'), S('D'), 1, true);
  level.Build();
  RunFrames(runtime, 1);
  // A has three tracks, one of them stored with A as its second end. The one to D is built, which
  // leaves two; starting A-B below leaves one.
  EXPECT_EQ(tracks->TracksLeftToBuild(S('A'), false), 2);
  EXPECT_EQ(tracks->GetStationsWhereTrackCanBeBuilt(S('A'), false), (std::vector<Station*>{S('B'), S('C')}));
  ab->startedBuilding = true;
  EXPECT_EQ(tracks->TracksLeftToBuild(S('A'), false), 1);
  EXPECT_EQ(tracks->GetStationsWhereTrackCanBeBuilt(S('A'), false), (std::vector<Station*>{S('C')}));
  EXPECT_EQ(tracks->GetAllTrackOfStation(S('A'), false).size(), 3u);
}

TEST_F(TrackControllerTest, TracksShowHiddenPreviewedAndBuilt) {
  Track* ab = level.AddTrack(S('A'), S('B'), 1, false);
  Track* bc = level.AddTrack(S('B'), S('C'), 1, true);
  level.Build();
  RunFrames(runtime, 1);
  EXPECT_FALSE(ab->trackSprite->enabled());
  EXPECT_TRUE(bc->trackBuilt && bc->startedBuilding);
  EXPECT_TRUE(bc->trackSprite->enabled());
  // PreviewTrack is given only the far end and takes the near one from this field, so it has to be
  // set first.
  tracks->startStationOfCurrentProject = S('A');
  tracks->PreviewTrack(S('B'));
  EXPECT_TRUE(ab->trackSprite->enabled());
  EXPECT_FLOAT_EQ(ab->trackSprite->materialColor.a, Track::kPreviewAlpha);
  tracks->HideAllTracks();
  EXPECT_FALSE(ab->trackSprite->enabled());
  EXPECT_TRUE(bc->trackSprite->enabled()) << "built tracks are never hidden";
}

TEST_F(TrackControllerTest, ReplacingAStationRenamesTrackEndsInBothNetworks) {
  // The two tracks hold A at opposite ends and in different networks, so a replacement that looked
  // at one end or one list only would fail.
  Track* ab = level.AddTrack(S('A'), S('B'), 1, false);
  Track* ca = level.AddTrack(S('C'), S('A'), 1, false, true);
  ab->questStation = S('A');
  ca->questStation = S('C');
  level.Build();
  tracks->ReplaceStationWithAnother(S('A'), S('D'));
  EXPECT_TRUE(ab->ConnectsStations(S('B'), S('D')));
  EXPECT_TRUE(ca->ConnectsStations(S('D'), S('C')));
  // A is no longer an end of this track, so there is no station opposite it.
  EXPECT_EQ(ab->GetOtherStation(S('A')), nullptr);
  // The replaced station is destroyed, so the quest's workers must appear at its successor.
  EXPECT_EQ(ab->questStation.get(), S('D'));
  EXPECT_EQ(ca->questStation.get(), S('C'));
}

TEST_F(TrackControllerTest, DecorationsFollowTheTrackAndEachTrackKeepsItsOwnColour) {
  Track* ab = level.AddTrack(S('A'), S('B'), 1, false);
  Track* ac = level.AddTrack(S('A'), S('C'), 1, false);
  Track* cd = level.AddTrack(S('C'), S('D'), 1, true);
  // Each track gets its own decoration sprite, so the alpha of one can be compared with that of
  // another.
  for (Track* track : {ab, ac, cd})
    track->objectsAppearWithTrack.emplace_back(
        LevelBuilder::Child(track->gameObject(), "Bridge")->AddComponent<engine::SpriteRenderer>());
  level.Build();
  RunFrames(runtime, 1);
  auto decorationAlpha = [](const Track* track) { return track->objectsAppearWithTrack[0]->color.a; };
  EXPECT_FLOAT_EQ(decorationAlpha(ab), 0);
  EXPECT_FLOAT_EQ(decorationAlpha(cd), 1);
  EXPECT_FLOAT_EQ(cd->trackSprite->materialColor.a, 1);

  tracks->startStationOfCurrentProject = S('A');
  tracks->PreviewTrack(S('B'));
  // Called without hiding first: the preview of A-C itself has to take away the one of A-B.
  tracks->PreviewTrack(S('C'));
  EXPECT_FALSE(ab->trackSprite->enabled()) << "a new preview hides the one before";
  EXPECT_FLOAT_EQ(decorationAlpha(ab), 0);
  EXPECT_FLOAT_EQ(ac->trackSprite->materialColor.a, Track::kPreviewAlpha);
  EXPECT_FLOAT_EQ(decorationAlpha(ac), Track::kPreviewAlpha);
  EXPECT_FLOAT_EQ(cd->trackSprite->materialColor.a, 1) << "the colour belongs to one track";

  ac->startedBuilding = true;
  // The alpha is set by hand and has to come through both calls below unchanged.
  ac->trackSprite->materialColor = {1, 1, 1, 0.1f};
  ac->PreviewTrack();
  tracks->HideAllTracks();
  EXPECT_TRUE(ac->trackSprite->enabled()) << "a started track is never previewed or hidden again";
  EXPECT_FLOAT_EQ(ac->trackSprite->materialColor.a, 0.1f);
}

// A route graph is built once per change of its network: queries in between, of any kind, build
// nothing, and only a change that can alter a route builds again.
TEST_F(TrackControllerTest, RouteGraphsAreRebuiltOnlyWhenTheirNetworkChanges) {
  Track* ab = level.AddTrack(S('A'), S('B'), 1, true);
  Track* bc = level.AddTrack(S('B'), S('C'), 1, false);
  Track* aqueduct = level.AddTrack(S('A'), S('C'), 1, false, /*aqueduct=*/true);
  level.Build();
  RunFrames(runtime, 1);
  StationManager* stations = level.Stations();
  // Reads the counter of the rail graph only, so a rebuild of the aqueduct graph does not show
  // here.
  auto version = [&] { return tracks->RouteGraphOf(TrackNetwork::rail).version(); };
  const auto first = version();
  for (int i = 0; i < 3; ++i) {
    Route('A', 'C', true);
    Route('C', 'A', false);
    // This query goes to the aqueduct network and must leave the rail graph alone.
    Route('A', 'B', true, /*scenario=*/true);
  }
  EXPECT_EQ(version(), first) << "queries on an unchanged network";

  struct Change {
    const char* name;
    std::function<void()> apply;
    bool rebuilds;
    const char* routeAC;  // over built track, after the change
  };
  Track* added = nullptr;
  // The changes add up, each starting from what the one before left. With A-B at length 5 the way
  // through B costs 5 + 1 = 6, so the added track of length 2 takes over until it is destroyed.
  // While C is out of the station list no route may end there, although its tracks remain. At the
  // end B-C becomes B-D, which leaves C without a rail track.
  const std::vector<Change> changes = {
      {"the other network changes", [&] { aqueduct->TrackBuilt(); }, false, "none"},
      {"a track is started: still unbuilt", [&] { bc->startedBuilding = true; }, false, "none"},
      {"a track is built", [&] { bc->TrackBuilt(); }, true, "ABC"},
      {"a track gets longer", [&] { ab->length = 5; }, true, "ABC"},
      {"a track is added",
       [&] {
         added = level.AddTrack(S('A'), S('C'), 2, false);
         // Adding the track and marking it built are two edits, yet only one rebuild is expected,
         // because the graph is brought up to date when it is needed and not at each edit.
         added->trackBuilt = true;
       },
       true, "AC"},
      {"a station leaves the list", [&] { stations->allStations.erase(stations->allStations.begin() + 2); }, true,
       "none"},
      {"the station comes back", [&] { stations->allStations.emplace_back(S('C')); }, true, "AC"},
      {"a track is destroyed",
       [&] {
         // The frame lets the destruction take effect before the next route is asked for.
         engine::Destroy(added->gameObject());
         RunFrames(runtime, 1);
       },
       true, "ABC"},
      {"a track end moves", [&] { tracks->ReplaceStationWithAnother(S('C'), S('D')); }, true, "none"},
  };
  for (const Change& change : changes) {
    // Read before the change, so the difference afterwards is exactly what this one change caused.
    const auto before = version();
    change.apply();
    EXPECT_EQ(Route('A', 'C', true), change.routeAC) << change.name;
    EXPECT_EQ(version(), before + (change.rebuilds ? 1 : 0)) << change.name;
    // A query that also allows unbuilt track must find the same graph ready, so one graph answers
    // both kinds of question.
    Route('A', 'C', false);
    EXPECT_EQ(version(), before + (change.rebuilds ? 1 : 0)) << change.name << ": built once";
  }
}

// The fast search against the plain list-based one on random graphs: few stations, short whole
// lengths (many ties), unbuilt tracks, both networks, pairs joined twice, tracks to their own
// station or to stations outside the station list, and a station listed twice.
TEST(RouteSearchTest, MatchesTheListSearchOnRandomGraphs) {
  constexpr int kStations = 12;
  constexpr int kTracks = 36;
  engine::Runtime runtime;
  LevelBuilder level;
  level.Catalogue({ResourceTypes::wood});
  std::vector<Station*> pool;
  for (int i = 0; i < kStations; ++i) pool.push_back(level.AddStation("S" + std::to_string(i), {0, 0}).station);
  std::vector<Track*> trackPool;
  // The ends and lengths given here are placeholders. The objects are created once and rewired for
  // each graph, which saves building a level 120 times.
  for (int i = 0; i < kTracks; ++i) trackPool.push_back(level.AddTrack(pool[0], pool[1], 1, false));
  TrackController* tracks = level.Tracks();
  StationManager* stations = level.Stations();
  level.Build();
  // The fixed seed gives the same graphs on each run, so a failing graph number can be reproduced.
  engine::Random::InitState(20261223);

  // What a search leaves for one station. Costs can be compared exactly because they are sums of
  // small whole lengths, which floats hold without rounding.
  struct Node {
    const Station* station;
    float cost;
    const Station* prev;
    bool operator==(const Node&) const = default;
  };
  auto snapshot = [&] {
    std::vector<Node> nodes;
    for (const auto& node : tracks->allNodes)
      nodes.push_back({node->station, node->cost, node->prevNode ? node->prevNode->station : nullptr});
    return nodes;
  };
  auto pick = [&] { return pool[static_cast<std::size_t>(engine::Random::Range(0, kStations))]; };

  int found = 0;
  for (int graph = 0; graph < 120; ++graph) {
    std::vector<Station*> listed = pool;
    // A shuffle from the back: slot i - 1 is swapped with a random slot from 0 to i - 1, so the
    // order of the station list, which may settle ties, differs from graph to graph.
    for (std::size_t i = listed.size(); i > 1; --i)
      std::swap(listed[i - 1], listed[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i)))]);
    // Keeps 1 to 12 stations. The others stay in the pool, so tracks and queries can still name
    // stations that are not listed.
    listed.resize(static_cast<std::size_t>(engine::Random::Range(1, kStations + 1)));
    // In about one graph of five the first station is listed twice.
    if (engine::Random::value() < 0.2f) listed.push_back(listed.front());
    stations->allStations.assign(listed.begin(), listed.end());

    tracks->tracks.clear();
    tracks->scenarioTracks.clear();
    const int used = engine::Random::Range(0, kTracks + 1);
    for (int i = 0; i < used; ++i) {
      Track* track = trackPool[static_cast<std::size_t>(i)];
      track->connectedSite0 = pick();
      // Forces both ends onto one station in about 5 % of the tracks; a random pick can do the
      // same by chance.
      track->connectedSite1 = engine::Random::value() < 0.05f ? track->connectedSite0.get() : pick();
      // Whole lengths from 0 to 3 make equal costs frequent, and ties are where two searches would
      // most easily differ.
      track->length = static_cast<float>(engine::Random::Range(0, 4));
      track->trackBuilt = engine::Random::value() < 0.6f;
      (engine::Random::value() < 0.3f ? tracks->scenarioTracks : tracks->tracks).emplace_back(track);
    }

    // All 12 x 12 pairs with both flags give 576 queries per graph, including each station to
    // itself.
    for (Station* from : pool)
      for (Station* to : pool)
        for (const bool onlyBuilt : {false, true})
          for (const bool scenario : {false, true}) {
            const std::vector<Station*> expected = ListRouteSearch(*tracks, from, to, onlyBuilt, scenario);
            // Both searches leave their nodes in the controller's list, so this copy has to be
            // taken before the second search runs.
            const std::vector<Node> expectedNodes = snapshot();
            const std::vector<Station*> route = tracks->GetShortestRouteBetweenStations(from, to, onlyBuilt, scenario);
            ASSERT_EQ(route, expected) << "graph " << graph;
            ASSERT_TRUE(snapshot() == expectedNodes) << "graph " << graph;
            // Counts only routes between two different stations; a station's route to itself would
            // inflate the number.
            found += !route.empty() && from != to;
          }
  }
  // Two searches that found nothing would agree as well, so this makes sure the comparison had
  // real routes to work on.
  EXPECT_GT(found, 1000) << "the graphs should hold many real routes";
}

}  // namespace
}  // namespace game
