/*
 * Checks that a path drawn on an object reaches the rail mesh and the track's way points.
 * PathCreator holds the path, RailCreator samples it into the mesh renderer and its strip, and
 * Track takes its steps and length from the result. The tests add Track after the path is in
 * place, and they also cover a path drawn against the track's direction and input that cannot be
 * sampled.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "game/projects/path_creator.h"
#include "game/projects/rail_creator.h"
#include "game/projects/track.h"
#include "tests/support/level_builder.h"

namespace game {
namespace {

struct PathTrack {
  engine::GameObject* object;
  PathCreator* creator;
  RailCreator* rails;
  engine::MeshRenderer* renderer;
};

// A track object drawn as a path, the components added in the order a track template lists them.
PathTrack MakePathTrack(engine::Vec2 at, const PathT& path) {
  engine::GameObject* object = engine::CreateGameObject("Track");
  object->transform().SetPosition({at.x, at.y, 0});
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  auto* creator = object->AddComponent<PathCreator>();
  creator->path = path;
  auto* rails = object->AddComponent<RailCreator>();
  return {object, creator, rails, renderer};
}

TEST(PathComponentsTest, ATrackDrawnAsAPathTakesItsWayPointsRailsAndLengthFromIt) {
  engine::Runtime runtime;
  PathT bend({0, 0});
  bend.AddSegment({3, 2});
  bend.autoSetControlPoints = true;  // as a file writes it: the control points are placed on first use
  const PathTrack t = MakePathTrack({10, 0}, bend);
  t.rails->spacing = 0.25f;
  t.rails->roadWidth = 0.3f;
  // The road is built after spacing and roadWidth are set, so the mesh checked below comes from
  // these values.
  ASSERT_TRUE(t.rails->UpdateRoad());
  auto* track = t.object->AddComponent<Track>();

  const std::vector<engine::Vec2>& line = t.renderer->mesh.points;
  ASSERT_GT(line.size(), 10u);
  EXPECT_FLOAT_EQ(t.renderer->mesh.width, 0.3f);
  EXPECT_EQ(t.rails->strip.vertices.size(), 2 * line.size());
  // The way points are the rail's samples in world space, ending exactly at the last anchor.
  ASSERT_EQ(track->trackSteps.size(), line.size() + 1);
  // The path's points are local to the object at x = 10: the first anchor at -1 becomes 9 and the
  // last at 3 becomes 13.
  EXPECT_FLOAT_EQ(track->trackSteps.front().x, 9);
  EXPECT_FLOAT_EQ(track->trackSteps.back().x, 13);
  EXPECT_FLOAT_EQ(track->trackSteps.back().y, 2);
  EXPECT_GT(track->length, (engine::Vec2{4, 2}).Length()) << "a bend is longer than the straight line";
  EXPECT_LT(track->length, 5.5f);
}

TEST(PathComponentsTest, APathDrawnFromTheFarEndGivesWayPointsFromTheFirstStation) {
  engine::Runtime runtime;
  testing_support::LevelBuilder level;
  level.Catalogue({ResourceTypes::wood});
  auto east = level.AddStation("East", {3, 2});
  auto west = level.AddStation("West", {-1, 0});
  // The track runs from East to West while its path runs from x = -1 to x = 1, so the steps must
  // come out reversed, starting at (1, 0).
  Track* track = level.AddTrack(east.station, west.station, 1, true);
  track->gameObject()->AddComponent<PathCreator>()->path = PathT({0, 0});  // drawn from West to East
  level.Build();
  ASSERT_GE(track->trackSteps.size(), 2u);
  EXPECT_EQ(track->trackSteps.front(), (engine::Vec2{1, 0}));
  EXPECT_EQ(track->trackSteps.back(), (engine::Vec2{-1, 0}));
}

TEST(PathComponentsTest, ABadPathOrSpacingLeavesTheRailsAsTheyWere) {
  engine::Runtime runtime;
  PathT broken;
  broken.points = {{0, 0}, {1, 1}};
  const PathTrack a = MakePathTrack({0, 0}, broken);
  // These two points stand in for an earlier mesh, so a refused update that cleared or replaced it
  // would show.
  a.renderer->mesh.points = {{0, 0}, {1, 0}};
  EXPECT_FALSE(a.rails->UpdateRoad());
  EXPECT_EQ(a.renderer->mesh.points.size(), 2u);
  EXPECT_TRUE(a.object->AddComponent<Track>()->trackSteps.empty());

  const PathTrack b = MakePathTrack({0, 0}, PathT({0, 0}));
  const std::vector<engine::Vec2> before = b.renderer->mesh.points;
  b.rails->spacing = 0;
  EXPECT_FALSE(b.rails->UpdateRoad());
  EXPECT_EQ(b.renderer->mesh.points, before);
}

}  // namespace
}  // namespace game
