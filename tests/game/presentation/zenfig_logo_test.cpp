/*
 * Runs a logo object through simulated frames and checks that the jingle plays, that the level map
 * is requested once when the animation ends, even when paused, and that the logo ends at its
 * authored scale.
 */
#include "game/presentation/zenfig_logo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/presentation/logo_animation.h"

namespace game {
namespace {

class ZenfigLogoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AudioClips::Clear();
    engine::AudioClips::Add({"logo-jingle", 1.5, ""});
    // Records the requested name and reports success without building a scene; comparing the whole
    // vector later also catches a second request.
    engine::SceneManager::SetLoader([this](const std::string& name, engine::Scene&, std::string*) {
      loaded.push_back(name);
      return true;
    });
    auto* go = engine::CreateGameObject("Logo");
    source = go->AddComponent<engine::AudioSource>();
    source->clip = "logo-jingle";
    animation = go->AddComponent<LogoAnimation>();
    animation->duration = 2;
    go->AddComponent<ZenfigLogo>();
  }
  void TearDown() override {
    engine::Time::timeScale = 1;
    engine::AudioClips::Clear();
  }
  void Run(float seconds) {
    // The slack absorbs rounding in the summed steps, which could otherwise add a frame.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) runtime.Tick(kFrame);
  }
  static constexpr float kFrame = 0.1f;
  engine::Runtime runtime;
  std::vector<std::string> loaded;
  engine::AudioSource* source = nullptr;
  LogoAnimation* animation = nullptr;
};

TEST_F(ZenfigLogoTest, PlaysTheJingleAndOpensTheLevelMapWhenTheAnimationEnds) {
  Run(kFrame);
  EXPECT_EQ(source->playingClip(), "logo-jingle");
  // Brings the total to 1.8 s, short of the 2 s duration; the next run passes it.
  Run(1.7f);
  EXPECT_TRUE(loaded.empty());
  Run(0.5f);
  EXPECT_EQ(loaded, std::vector<std::string>{"LevelSelection"});
}

TEST_F(ZenfigLogoTest, TheLogoLeavesEvenWhileTheGameIsPaused) {
  engine::Time::timeScale = 0;
  Run(2.3f);
  EXPECT_EQ(loaded, std::vector<std::string>{"LevelSelection"});
}

TEST_F(ZenfigLogoTest, TheAnimationSettlesOnTheAuthoredScale) {
  // Set before the first frame, so the animation can take it as its target.
  animation->transform().localScale = {2, 2, 1};
  Run(kFrame);
  EXPECT_LT(animation->transform().localScale.x, 2);
  Run(1);
  EXPECT_FLOAT_EQ(animation->transform().localScale.x, 2);
  EXPECT_FLOAT_EQ(animation->transform().localScale.z, 1);
}

}  // namespace
}  // namespace game
