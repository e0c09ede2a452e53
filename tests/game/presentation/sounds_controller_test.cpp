/*
 * Checks which sound requests reach the audio source and which are dropped without a log line.
 * Clips are registered with their lengths, and the controller gets its own lists of names to look
 * cues up in. One-shots pile up on the source, while PlayOnce uses the single main clip and gives
 * way to whatever is playing there. Time moves only through Run, so sounds started without it in
 * between all still count as playing.
 */
#include "game/presentation/sounds_controller.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"

namespace game {
namespace {

class SoundsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AudioClips::Clear();
    engine::AudioClips::Add({"GT-construction-process", 1.0, ""});
    engine::AudioClips::Add({"GT-win", 2.0, ""});
    engine::AudioClips::Add({"GT-click-general", 0.3, ""});
    engine::AudioClips::Add({"GT-pick-a", 0.3, ""});
    engine::AudioClips::Add({"GT-pick-b", 0.3, ""});
    // The sink writes into this fixture's `log`, so TearDown has to reset it before the fixture is
    // destroyed.
    engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    auto* go = engine::CreateGameObject("Sounds");
    source = go->AddComponent<engine::AudioSource>();
    sounds = go->AddComponent<SoundsController>();
    sounds->mainSource = source;
    sounds->allSounds = {"GT-construction-process", "GT-win", "GT-click-general"};
    sounds->workerSelectedSounds = {"GT-pick-a", "GT-pick-b"};
  }
  void TearDown() override {
    engine::Log::ResetSink();
    engine::AudioClips::Clear();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Tick(0.1f);
  }
  engine::Runtime runtime;
  std::vector<std::string> log;
  engine::AudioSource* source = nullptr;
  SoundsController* sounds = nullptr;
};

TEST_F(SoundsControllerTest, ACueMissingFromTheListPlaysNothingAndSaysNothing) {
  sounds->PlayOneShot("GT-coin-collect");
  sounds->PlayOnce("GT-coin-collect");
  sounds->PlayOneShot("gt-win");  // names match exactly
  EXPECT_EQ(source->oneShotsPlaying(), 0u);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.empty());
  // The result points into `allSounds` itself and not at a copy, so it holds only as long as that
  // list is left unchanged.
  EXPECT_EQ(sounds->GetAudioClip("GT-win"), &sounds->allSounds[1]);
  EXPECT_EQ(sounds->GetAudioClip("GT-Win"), nullptr);
}

TEST_F(SoundsControllerTest, OneShotsOverlapTheMainClip) {
  sounds->PlayOnce("GT-win");
  sounds->PlayOneShot("GT-click-general");
  sounds->PlayOneShot("GT-click-general");
  EXPECT_EQ(source->oneShotsPlaying(), 2u);
  EXPECT_EQ(source->playingClip(), "GT-win");
}

TEST_F(SoundsControllerTest, PlayOnceNeitherRestartsNorInterrupts) {
  sounds->PlayOnce("GT-construction-process");
  // Five ticks make 0.5 s, half of the 1 s clip, so it is still playing when the next requests
  // come.
  Run(5);
  sounds->PlayOnce("GT-construction-process");
  EXPECT_NEAR(source->time(), 0.5, 1e-6);  // not restarted
  sounds->PlayOnce("GT-win");
  EXPECT_EQ(source->playingClip(), "GT-construction-process");

  sounds->StopPlayOnce("GT-win");  // not the clip playing
  EXPECT_TRUE(source->isPlaying());
  sounds->StopPlayOnce("GT-construction-process");
  EXPECT_FALSE(source->isPlaying());

  // The same request was ignored above while the main clip was busy; after the stop it is
  // accepted.
  sounds->PlayOnce("GT-win");
  EXPECT_EQ(source->playingClip(), "GT-win");
}

TEST_F(SoundsControllerTest, WorkerSelectedPlaysOneOfItsVariants) {
  engine::Random::InitState(7);
  // No tick runs here, so none of the 0.3 s clips can end and the count reaches 20. The variants
  // are absent from `allSounds`: they play from their own list.
  for (int i = 0; i < 20; ++i) sounds->PlayWorkerSelected();
  EXPECT_EQ(source->oneShotsPlaying(), 20u);
  EXPECT_TRUE(log.empty());
  // An empty list adds no voice, so the count stays at 20.
  sounds->workerSelectedSounds.clear();
  sounds->PlayWorkerSelected();
  EXPECT_EQ(source->oneShotsPlaying(), 20u);
}

TEST_F(SoundsControllerTest, WithoutASourceNothingPlays) {
  // The source component stays on the same object; the controller must not fall back to it once
  // its reference is gone.
  sounds->mainSource = nullptr;
  sounds->PlayOneShot("GT-win");
  sounds->PlayOnce("GT-win");
  sounds->StopPlayOnce("GT-win");
  sounds->PlayWorkerSelected();
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace game
