#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void ExpectSameAsRecursive(const Transform& t, std::uint64_t pass) {
  const Transform::World world = t.world(pass);
  EXPECT_TRUE(SameBits(world.position, t.position())) << t.gameObject()->name();
  EXPECT_TRUE(SameBits(world.rotationZ, t.rotationZ())) << t.gameObject()->name();
  EXPECT_TRUE(SameBits(world.lossyScale, t.lossyScale())) << t.gameObject()->name();
  std::array<Vec3, 2> points{Vec3{0.3f, -1.7f, 0}, Vec3{12.5f, 4.f, 1}};
  t.TransformPoints(points);
  EXPECT_TRUE(SameBits(points[0], t.TransformPoint({0.3f, -1.7f, 0})));
  EXPECT_TRUE(SameBits(points[1], t.TransformPoint({12.5f, 4.f, 1})));
}

// Drawing reads every renderer's place through world(), which remembers each parent's angle and
// scale for a pass; it must give what the recursive forms give, to the bit, and never an answer
// remembered from an earlier pass.
TEST(TransformTest, WorldGivesTheRecursiveFormsBitsAndForgetsBetweenPasses) {
  Runtime runtime;
  Random::InitState(7);
  std::vector<GameObject*> objects{CreateGameObject("root")};
  for (int i = 1; i < 60; ++i) {
    GameObject* parent = objects[static_cast<std::size_t>(Random::Range(0, i))];
    GameObject* o = CreateGameObject("o" + std::to_string(i), &parent->transform());
    Transform& t = o->transform();
    t.localPosition = {Random::Range(-5.f, 5.f), Random::Range(-5.f, 5.f), Random::Range(-1.f, 1.f)};
    if (i % 3 == 0) t.localEulerAngles.z = Random::Range(-180.f, 180.f);
    if (i % 4 == 0) t.localScale = {Random::Range(0.1f, 3.f), Random::Range(-2.f, 2.f), 1};
    if (i % 7 == 0) t.localEulerAngles.z = -0.f;
    objects.push_back(o);
  }
  std::uint64_t pass = Transform::NewPass();
  for (const GameObject* o : objects) ExpectSameAsRecursive(o->transform(), pass);

  // Turned and scaled between passes: a new pass sees it, down the whole branch.
  objects[1]->transform().localEulerAngles.z = 33;
  objects[1]->transform().localScale = {2, 0.5f, 1};
  objects[0]->transform().localEulerAngles.z = -10;
  pass = Transform::NewPass();
  for (const GameObject* o : objects) ExpectSameAsRecursive(o->transform(), pass);
}

}  // namespace
}  // namespace engine
