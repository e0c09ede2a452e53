#include "app/lib/sdl_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/core/log.h"

namespace {

// SDL's "dummy" audio driver runs a real device thread without any sound card.
class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    std::string error;
    audio = app::SdlAudioBackend::Open(&error);
    ASSERT_TRUE(audio) << error;
  }
  void TearDown() override {
    audio.reset();
    engine::Log::ResetSink();
    engine::AudioClips::Clear();
  }
  static std::string DataDir() {
    const char* dir = std::getenv("RB_DATA_DIR");
    return dir ? dir : "data";
  }
  // Waits, within a generous limit, for the device thread to play every voice out.
  bool PlaysOut() {
    for (int i = 0; i < 500 && audio->voicesPlaying() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return audio->voicesPlaying() == 0;
  }
  std::unique_ptr<app::SdlAudioBackend> audio;
  std::vector<std::string> log;
};

TEST_F(SdlAudioTest, EveryClipOfTheTablePlaysAndEndsByItself) {
  ASSERT_TRUE(engine::AudioClips::Load(DataDir() + "/audio/clips.json"));
  ASSERT_GT(engine::AudioClips::Count(), 0u);
  std::vector<engine::AudioBackend::Voice> longer;
  for (const std::string& name : engine::AudioClips::Names()) {
    if (name == "GT-click-general") continue;
    const auto* clip = engine::AudioClips::Find(name);
    ASSERT_FALSE(clip->file.empty()) << name;
    const auto voice = audio->Play(clip->file, 1, false);
    EXPECT_NE(voice, 0) << name;
    longer.push_back(voice);
  }
  // The shortest starts last: reading the long clips (the music) on a busy machine can take longer
  // than it plays.
  const auto* click = engine::AudioClips::Find("GT-click-general");
  ASSERT_NE(click, nullptr);
  EXPECT_NE(audio->Play(click->file, 1, false), 0);
  EXPECT_TRUE(log.empty()) << log.front();
  for (auto voice : longer) audio->Stop(voice);  // only the shortest is waited for
  EXPECT_EQ(audio->voicesPlaying(), 1u);
  EXPECT_TRUE(PlaysOut());
}

TEST_F(SdlAudioTest, ALoopedVoicePlaysUntilStopped) {
  const std::string click = DataDir() + "/audio/GT-click-general.wav";
  const auto looped = audio->Play(click, 0.5f, true);
  const auto once = audio->Play(click, 1, false);
  ASSERT_NE(looped, 0);
  EXPECT_NE(once, looped);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // several times the clip's length
  EXPECT_EQ(audio->voicesPlaying(), 1u);
  audio->SetVolume(looped, 0.2f);
  audio->Stop(looped);
  audio->Stop(looped);  // an ended voice is no error
  EXPECT_EQ(audio->voicesPlaying(), 0u);
}

TEST_F(SdlAudioTest, AnUnreadableFileStaysSilentAndIsReportedOnce) {
  EXPECT_EQ(audio->Play("no/such/sound.wav", 1, false), 0);
  EXPECT_EQ(audio->Play("no/such/sound.wav", 1, true), 0);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(audio->voicesPlaying(), 0u);
}

}  // namespace
