#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "app/lib/game_setup.h"
#include "app/lib/sim_runner.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/presentation/soundtrack.h"

namespace app {
namespace {

constexpr const char* kForest = "Music-forest";
constexpr const char* kDesert = "Music-desert";

// The music of the shipped levels, played from the real map. Each level is entered from a map
// playing the other area's tune where it can, so a level that brought no music of its own would
// be caught keeping the wrong one.
class LevelMusicTest : public ::testing::Test {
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

TEST_F(LevelMusicTest, EveryLevelPlaysItsAreasTuneWhateverTheMapPlayed) {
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

TEST_F(LevelMusicTest, TheMapsTuneRunsOnIntoALevelOfItsAreaAndBackWithoutARestart) {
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

}  // namespace
}  // namespace app
