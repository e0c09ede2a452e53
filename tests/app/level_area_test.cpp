#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/lib/game_setup.h"
#include "app/lib/sim_runner.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/presentation/soundtrack.h"

namespace app {
namespace {

constexpr const char* kForest = "Music-forest";
constexpr const char* kDesert = "Music-desert";

// The music and the look of the shipped levels, played from the real map. Each level is entered from a map
// playing the other area's tune where it can, so a level that brought no music of its own would
// be caught keeping the wrong one.
class LevelAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  }
  void TearDown() override { engine::Log::ResetSink(); }

  // Starts on the map (the desert tune when `desertOpen`), then runs `steps` inside the live game.
  void OnTheMap(bool desertOpen, const std::function<void()>& steps) {
    SimSettings settings;
    settings.scene = "LevelSelection";
    settings.seconds = 0.1f;
    if (desertOpen) settings.saved["DesertUnlocked"] = 1;
    std::string error;
    const bool ran = SimRunner(settings, ResolveDataFolders("")).RunAndThen(
        [&](std::string*) {
          steps();
          return true;
        },
        &error);
    ASSERT_TRUE(ran) << error;
  }
  static void Open(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    for (int i = 0; i < 3; ++i) engine::Runtime::Current().Tick(1.0f / 60);
  }
  // The one music source left, or null when there is not exactly one.
  static engine::AudioSource* Music() {
    auto all = engine::FindObjectsOfType<game::Soundtrack>();
    return all.size() == 1 ? all[0]->mySource.get() : nullptr;
  }
};

struct LevelTune {
  const char* level;
  const char* tune;
};

const LevelTune kLevelTunes[] = {
    {"Level1", kForest},  {"Level2", kForest},  {"Level3", kForest},  {"Level4", kForest},
    {"Level5", kForest},  {"Level6", kForest},  {"Level7", kForest},  {"Level8", kForest},
    {"LevelS-1", kForest}, {"Level9", kDesert}, {"Level10", kDesert}, {"Level11", kDesert},
    {"Level12", kDesert}, {"Level13", kDesert},
};

TEST_F(LevelAreaTest, EveryLevelPlaysItsAreasTuneWhateverTheMapPlayed) {
  for (const LevelTune& entry : kLevelTunes) {
    const bool forestLevel = std::string(entry.tune) == kForest;
    OnTheMap(forestLevel, [&] {
      ASSERT_NE(Music(), nullptr);
      ASSERT_NE(Music()->playingClip(), entry.tune) << entry.level;
      Open(entry.level);
      ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), entry.level);
      ASSERT_NE(Music(), nullptr) << entry.level << ": one tune at a time";
      EXPECT_EQ(Music()->playingClip(), entry.tune) << entry.level;
    });
  }
}

TEST_F(LevelAreaTest, TheMapsTuneRunsOnIntoALevelOfItsAreaAndBackWithoutARestart) {
  for (const auto& [desert, level] : {std::pair{false, "Level6"}, std::pair{true, "Level10"}}) {
    OnTheMap(desert, [&, level = level] {
      engine::Ref<engine::AudioSource> first(Music());
      ASSERT_TRUE(first);
      double heard = first->time();
      for (const char* scene : {level, "LevelSelection"}) {
        Open(scene);
        ASSERT_TRUE(first) << scene;
        EXPECT_EQ(Music(), first.get()) << scene;
        EXPECT_GT(first->time(), heard) << scene << ": the tune started again";
        heard = first->time();
      }
    });
  }
}

// The ground a child sees says which area a level belongs to: sand and cacti in the desert,
// grass and trees in the meadow.
TEST_F(LevelAreaTest, EveryLevelLooksLikeItsArea) {
  for (const LevelTune& entry : kLevelTunes) {
    const bool desert = std::string(entry.tune) == kDesert;
    OnTheMap(false, [&] {
      Open(entry.level);
      const engine::Camera* camera = engine::Camera::main();
      ASSERT_NE(camera, nullptr) << entry.level;
      EXPECT_EQ(camera->backgroundColor.r > camera->backgroundColor.g, desert) << entry.level << ": the ground colour";
      const std::vector<std::string> wrong = desert ? std::vector<std::string>{"decor/meadow", "decor/tree", "decor/bush"}
                                                    : std::vector<std::string>{"decor/desert", "decor/cactus"};
      for (const auto* sprite : engine::FindObjectsOfType<engine::SpriteRenderer>())
        EXPECT_EQ(std::find(wrong.begin(), wrong.end(), sprite->sprite), wrong.end())
            << entry.level << ": " << sprite->gameObject()->name() << " shows " << sprite->sprite;
    });
  }
}

}  // namespace
}  // namespace app
