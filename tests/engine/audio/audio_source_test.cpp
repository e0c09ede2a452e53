/*
 * Checks that an audio source keeps its own time, with or without a sound device. Clips are
 * registered with known lengths, the runtime is ticked in steps of 0.1 seconds, and the source
 * must stop, loop or hold by that clock alone. Where the device matters, a backend is installed
 * that writes each request down as a line of text, and the whole list is compared, order included.
 * Clips, listener settings, log sink and backend are all static, so the fixture sets them up and
 * clears them around each test.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Records what the sources ask of the device.
class RecordingBackend final : public AudioBackend {
 public:
  // Keeps a reference, so the vector has to outlive the backend.
  explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}
  Voice Play(const std::string& file, float volume, bool loop) override {
    calls_.push_back("play " + file + " " + Fmt(volume) + (loop ? " loop" : ""));
    // Voices are numbered from 1 in the order they start, which is how the expected lists can name
    // them.
    return ++last_;
  }
  void Stop(Voice voice) override { calls_.push_back("stop " + std::to_string(voice)); }
  void SetVolume(Voice voice, float volume) override {
    calls_.push_back("volume " + std::to_string(voice) + " " + Fmt(volume));
  }
  void SetMasterVolume(float volume) override { calls_.push_back("master " + Fmt(volume)); }
  void SetPaused(bool paused) override { calls_.push_back(paused ? "pause" : "resume"); }

 private:
  // Volumes are written as whole percents. Adding 0.5 rounds to the nearest, so a float just below
  // 0.8 still reads 80 and not 79.
  static std::string Fmt(float v) { return std::to_string(static_cast<int>(v * 100 + 0.5f)); }
  std::vector<std::string>& calls_;
  Voice last_ = 0;
};

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioClips::Clear();
    AudioClips::Add({"GT-click", 0.4, "click.wav"});
    AudioClips::Add({"GT-win", 1.0, "win.wav"});
    AudioClips::Add({"GT-silent", 0.2, ""});
    AudioListener::volume = 1;
    AudioListener::pause = false;
    AudioListener::muted = false;
    Log::SetSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    source = CreateGameObject("speaker")->AddComponent<AudioSource>();
  }
  void TearDown() override {
    Log::ResetSink();
    // Must happen before the members are destroyed: calls goes before runtime, and a source
    // stopped by the runtime's end would otherwise write to a vector that no longer exists.
    AudioBackend::Install(nullptr);
    AudioClips::Clear();
    AudioListener::pause = false;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Tick(0.1f);
  }
  void UseRecordingBackend() { AudioBackend::Install(std::make_unique<RecordingBackend>(calls)); }

  Runtime runtime;
  AudioSource* source = nullptr;
  std::vector<std::string> log;
  std::vector<std::string> calls;
};

TEST_F(AudioSourceTest, PlaysForExactlyTheClipLength) {
  source->clip = "GT-click";
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->playingClip(), "GT-click");
  // Three ticks make 0.3 of the clip's 0.4 seconds; the fourth ends it.
  Run(3);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.3, 1e-6);
  Run(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->playingClip(), "");
  EXPECT_EQ(source->clip, "GT-click") << "the clip stays set for the next Play";
}

// Plays from its Update, which runs after the source's own Update in the same frame.
class LatePlayer : public Component {
  RB_COMPONENT(LatePlayer)

 public:
  AudioSource* source = nullptr;
  std::int64_t playFrame = -1;
  void Update() override {
    if (Time::frameCount == playFrame) source->Play();
  }
};

TEST_F(AudioSourceTest, LengthIsTheSameWhateverTheOrderOfUpdates) {
  auto* player = CreateGameObject("player")->AddComponent<LatePlayer>();
  player->source = source;
  // The second frame, after the source has had its update. Frames 3 to 5 then make 0.3 seconds and
  // frame 6 ends the clip, the same four ticks as when Play comes before any frame.
  player->playFrame = 2;
  source->clip = "GT-click";
  Run(2);
  EXPECT_TRUE(source->isPlaying());
  Run(3);
  EXPECT_TRUE(source->isPlaying());
  Run(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlaysOnWhileTheGameIsPausedButNotWhileTheListenerIs) {
  source->clip = "GT-click";
  source->Play();
  // The source runs on unscaled time, so two ticks still add 0.2 seconds although game time stands
  // still.
  Time::timeScale = 0;
  Run(2);
  EXPECT_NEAR(source->time(), 0.2, 1e-6);
  AudioListener::pause = true;
  Run(10);
  // A paused listener freezes the position, but the source still counts as playing.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2, 1e-6);
  AudioListener::pause = false;
  Run(2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopedClipPlaysUntilStopped) {
  source->clip = "GT-click";
  source->loop = true;
  source->Play();
  Run(10);
  EXPECT_TRUE(source->isPlaying());
  // Ten ticks are 1.0 second: two full rounds of 0.4 and 0.2 into the third.
  EXPECT_NEAR(source->time(), 0.2, 1e-6);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTouchingTheMainClip) {
  source->clip = "GT-win";
  source->Play();
  Run(2);
  source->PlayOneShot("GT-click");
  source->PlayOneShot("GT-click", 0.5f);
  EXPECT_EQ(source->oneShotsPlaying(), 2u);
  EXPECT_EQ(source->clip, "GT-win");
  EXPECT_EQ(source->playingClip(), "GT-win");
  EXPECT_NEAR(source->time(), 0.2, 1e-6) << "the main clip is not restarted";
  source->Stop();
  EXPECT_EQ(source->oneShotsPlaying(), 2u) << "Stop ends the main clip only";
  EXPECT_FALSE(source->isPlaying()) << "one-shots do not make the main clip busy";
  // Four ticks are the 0.4 seconds of GT-click, so both one-shots end together.
  Run(4);
  EXPECT_EQ(source->oneShotsPlaying(), 0u);
}

TEST_F(AudioSourceTest, UnknownClipIsLoggedAndDoesNotPlay) {
  source->clip = "GT-win";
  source->Play();
  source->clip = "GT-missing";
  source->Play();
  EXPECT_FALSE(source->isPlaying()) << "Play replaces the main clip, even with nothing";
  source->PlayOneShot("GT-nothing");
  EXPECT_EQ(source->oneShotsPlaying(), 0u);
  // One line for each refused clip. The line from Play also names the game object, so the faulty
  // source can be found.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("'GT-missing'"), std::string::npos);
  EXPECT_NE(log[0].find("'speaker'"), std::string::npos);
  EXPECT_NE(log[1].find("'GT-nothing'"), std::string::npos);
}

TEST_F(AudioSourceTest, BackendFollowsPlayVolumeMuteAndStop) {
  UseRecordingBackend();
  source->clip = "GT-win";
  source->volume = 0.8f;
  source->Play();
  source->PlayOneShot("GT-click", 0.5f);
  source->PlayOneShot("GT-silent");  // no file: counted, but nothing to send
  EXPECT_EQ(source->oneShotsPlaying(), 2u);
  AudioListener::volume = 0.25f;
  Run(1);
  source->mute = true;
  Run(1);
  source->Stop();
  // The one-shot starts at 0.8 * 0.5 = 40 percent. The listener's volume goes to the device as the
  // master level and is not multiplied into the voices. Muting sets both voices to 0 without
  // stopping them, and Stop reaches voice 1 only.
  EXPECT_EQ(calls, (std::vector<std::string>{"play win.wav 80", "play click.wav 40", "master 25", "resume",
                                             "volume 1 80", "volume 2 40",  // the first frame syncs the source's level
                                             "volume 1 0", "volume 2 0", "stop 1"}));
}

// The player's switch wins over the master volume that services set every frame (an ad gives
// the game its volume back when it ends), and gives the volume back when switched on again.
TEST_F(AudioSourceTest, ThePlayersMuteHoldsWhileServicesSetTheVolume) {
  UseRecordingBackend();
  source->clip = "GT-win";
  source->Play();
  AudioListener::muted = true;
  Run(1);
  // Leaves no line in the list: the master level is still 0 while muted, and it is sent only when
  // it changes.
  AudioListener::volume = 1;  // a service writing its level again
  Run(1);
  AudioListener::muted = false;
  Run(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"play win.wav 100", "master 0", "resume", "volume 1 100", "master 100"}));
}

TEST_F(AudioSourceTest, DisablingTheSourceSilencesEverything) {
  UseRecordingBackend();
  source->clip = "GT-win";
  source->Play();
  source->PlayOneShot("GT-click");
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotsPlaying(), 0u);
  // No frame has run, so there are no master or volume lines: disabling stops both voices at once,
  // without waiting for an update.
  EXPECT_EQ(calls, (std::vector<std::string>{"play win.wav 100", "play click.wav 100", "stop 1", "stop 2"}));
  source->Play();
  EXPECT_FALSE(source->isPlaying()) << "a disabled source does not play";
  // The refused Play is logged.
  EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace engine
