/*
 * Covers scene loading through a loader function that builds a scene's objects by name, and the
 * seeded random generator. A load either replaces the active scene, sparing objects marked to
 * survive, or leaves it as it was if the loader fails.
 */
#include <gtest/gtest.h>

#include "engine/core/error.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

class Marker : public Component {
  RB_COMPONENT(Marker)
};

// Builds scenes "A" and "B" with one root each, named after the scene.
bool BuildNamedScene(const std::string& name, Scene&, std::string* error) {
  // Refuses before creating anything; the text set here reaches the caller of LoadSceneNow.
  if (name == "Missing") {
    SetError(error, "no such scene");
    return false;
  }
  CreateGameObject(name + "-root")->AddComponent<Marker>();
  return true;
}

TEST(SceneTest, LoadReplacesTheSceneButKeepsObjectsMarkedToSurvive) {
  Runtime runtime;
  SceneManager::SetLoader(BuildNamedScene);
  ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
  Ref<GameObject> aRoot(GameObject::Find("A-root"));
  auto* keeper = CreateGameObject("keeper");
  SceneManager::DontDestroyOnLoad(keeper);
  Ref<GameObject> keeperRef(keeper);

  SceneManager::LoadScene("B");  // at the end of the frame
  EXPECT_TRUE(aRoot);
  runtime.Tick(1.f / 60);
  EXPECT_FALSE(aRoot);
  EXPECT_TRUE(keeperRef);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
  EXPECT_NE(GameObject::Find("B-root"), nullptr);
}

TEST(SceneTest, AFailedLoadKeepsTheActiveScene) {
  Runtime runtime;
  SceneManager::SetLoader(BuildNamedScene);
  ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
  std::string error;
  EXPECT_FALSE(SceneManager::LoadSceneNow("Missing", &error));
  EXPECT_EQ(error, "no such scene");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
  EXPECT_NE(GameObject::Find("A-root"), nullptr);
}

TEST(RandomTest, SameSeedSameSequence) {
  // Seeds the generator anew on each call, so the five sums depend on the seed alone, and a change
  // in either the float or the integer draw would show.
  auto draw = [](std::uint64_t seed) {
    Random::InitState(seed);
    std::vector<float> v;
    for (int i = 0; i < 5; ++i) v.push_back(Random::Range(0.f, 10.f) + static_cast<float>(Random::Range(0, 3)));
    return v;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
  Random::InitState(1);
  for (int i = 0; i < 1000; ++i) {
    int r = Random::Range(2, 5);
    // The integer range excludes its upper bound, so 2 to 5 yields 2, 3 or 4; the empty range 3 to
    // 3 below yields 3.
    EXPECT_TRUE(r >= 2 && r < 5);
    float f = Random::value();
    EXPECT_TRUE(f >= 0 && f < 1);
  }
  EXPECT_EQ(Random::Range(3, 3), 3);
}

}  // namespace
}  // namespace engine
