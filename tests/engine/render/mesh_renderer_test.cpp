/*
 * Checks that mesh renderers are drawn as polylines in screen pixels, each with its own colour. A
 * helper builds a three-point track, and the tests change its fields and read the commands of the
 * next frame.
 */
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

using testing_render::RenderTest;

MeshRenderer* AddTrack(const char* name, Vec3 position) {
  GameObject* o = CreateGameObject(name);
  o->transform().localPosition = position;
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh.points = {{0, 0}, {1, 0}, {1, 1}};
  r->mesh.width = 0.5f;
  return r;
}

TEST_F(RenderTest, EachMeshRendererKeepsItsOwnColour) {
  auto* first = AddTrack("first", {});
  auto* second = AddTrack("second", {0, -2, 0});
  first->materialColor = {1, 1, 1, 0.1f};
  second->materialColor = {1, 1, 1, 1};
  first->materialColor.a = 0.35f;  // a later fade of one track leaves the other alone

  DisplayList list = Frame();
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].color, (Color{1, 1, 1, 0.35f}));
  EXPECT_EQ(list.commands[1].color, (Color{1, 1, 1, 1}));
}

TEST_F(RenderTest, AMeshIsAPolylineInScreenPixels) {
  auto* track = AddTrack("track", {1, 1, 0});
  track->transform().localScale = {2, 2, 1};
  const DrawCommand open = Frame().commands.at(0);
  EXPECT_EQ(open.kind, DrawCommand::Kind::Polyline);
  // The screen centre is (640, 360), one unit is 72 pixels and y is flipped. The mesh point (1,
  // 1), scaled by 2 and moved by 1, lands at (3, 3), which is 640 + 216 and 360 - 216.
  EXPECT_EQ(open.points,
            (std::vector<Vec2>{{640 + 72, 360 - 72}, {640 + 3 * 72, 360 - 72}, {640 + 3 * 72, 360 - 3 * 72}}));
  // The width follows the object's scale too: 0.5 * 72 * 2 = 72 pixels.
  EXPECT_FLOAT_EQ(open.thickness, 0.5f * 72 * 2);

  track->mesh.closed = true;
  const DrawCommand closed = Frame().commands.at(0);
  // Closing repeats the first point at the end, so three points become four.
  ASSERT_EQ(closed.points.size(), 4u);
  EXPECT_EQ(closed.points.back(), closed.points.front());

  track->mesh.points.resize(1);  // a single point has no length
  EXPECT_TRUE(Frame().commands.empty());
}

}  // namespace
}  // namespace engine
