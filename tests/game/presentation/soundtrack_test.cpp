#include "game/presentation/soundtrack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "sdk/core/saved_data.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

constexpr const char* kForest = "forest-tune";
constexpr const char* kDesert = "desert-tune";

// Scenes: the level map with its music object, levels whose music object plays an authored tune
// on awake ("ForestLevel", "DesertLevel") and a level without music.
bool BuildScene(const std::string& name, engine::Scene&, std::string*) {
  if (name == "QuietLevel") return true;
  auto* go = engine::CreateGameObject("Music");
  auto* source = go->AddComponent<engine::AudioSource>();
  source->loop = true;
  auto* music = go->AddComponent<Soundtrack>();
  music->forestSoundtrack = kForest;
  music->desertSoundtrack = kDesert;
  music->mySource = source;
  if (name != Soundtrack::kLevelMapScene) {
    source->clip = name == "DesertLevel" ? kDesert : kForest;
    source->Play();  // as its play-on-awake would
  }
  return true;
}

// Counts what would come out of the speakers.
class CountingBackend final : public engine::AudioBackend {
 public:
  explicit CountingBackend(std::vector<Voice>* playing) : playing_(playing) {}
  Voice Play(const std::string&, float, bool) override {
    playing_->push_back(++last_);
    return last_;
  }
  void Stop(Voice voice) override { std::erase(*playing_, voice); }
  void SetVolume(Voice, float) override {}
  void SetMasterVolume(float) override {}
  void SetPaused(bool) override {}

 private:
  std::vector<Voice>* playing_;
  Voice last_ = 0;
};

class SoundtrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // the new store announces itself
    engine::Paths::SetPersistentDataPath(dir.path());
    engine::PreferenceStore::SetFolder(dir.path());
    Plumkin::SavedData::Reset();
    Plumkin::SavedData::Init();
    engine::AudioClips::Clear();
    engine::AudioClips::Add({kForest, 60, "forest.wav"});
    engine::AudioClips::Add({kDesert, 60, "desert.wav"});
    engine::AudioBackend::Install(std::make_unique<CountingBackend>(&playing));
    engine::SceneManager::SetLoader(BuildScene);
  }
  void TearDown() override {
    engine::AudioBackend::Install(nullptr);
    Plumkin::SavedData::Reset();
    engine::PreferenceStore::Reset();
    engine::Paths::Reset();
    engine::AudioClips::Clear();
    engine::Log::ResetSink();
  }
  // Loads the scene at the end of a frame, as the game does, and settles.
  void Open(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    runtime.Tick(1.0f / 60);  // loads at its end
    playingAfterLoad = playing.size();
    for (int i = 0; i < 2; ++i) runtime.Tick(1.0f / 60);
  }
  // The one music source left, or null when there is not exactly one.
  engine::AudioSource* Music() {
    auto all = engine::FindObjectsOfType<Soundtrack>();
    return all.size() == 1 ? all[0]->mySource.get() : nullptr;
  }
  engine::Runtime runtime;
  testing_support::TempDir dir;
  std::vector<engine::AudioBackend::Voice> playing;
  std::size_t playingAfterLoad = 0;  // voices sounding in the frame after the scene loaded
};

TEST_F(SoundtrackTest, TheLevelMapPlaysTheForestTuneUntilTheDesertIsUnlocked) {
  Open("LevelSelection");
  ASSERT_NE(Music(), nullptr);
  EXPECT_EQ(Music()->playingClip(), kForest);

  Plumkin::SavedData::SetInt(Soundtrack::kDesertUnlockedKey, 1);
  Open("ForestLevel");
  Open("LevelSelection");
  ASSERT_NE(Music(), nullptr);
  EXPECT_EQ(Music()->playingClip(), kDesert);
}

TEST_F(SoundtrackTest, TheSameTuneRunsOnAcrossScenesWithoutARestart) {
  Open("LevelSelection");
  engine::Ref<engine::AudioSource> first(Music());
  Open("ForestLevel");
  EXPECT_EQ(playingAfterLoad, 1u);  // the level's own start of the tune is silenced at once
  Open("LevelSelection");
  EXPECT_EQ(playingAfterLoad, 1u);
  ASSERT_TRUE(first);
  EXPECT_EQ(Music(), first.get());
  EXPECT_EQ(first->playingClip(), kForest);
  EXPECT_GT(first->time(), 0.09);  // 6 frames in: never restarted

  Open("QuietLevel");  // a scene without music keeps it too
  EXPECT_EQ(Music(), first.get());
}

TEST_F(SoundtrackTest, ADifferentTuneTakesOverAndLastsOnlyItsScene) {
  Open("LevelSelection");
  engine::Ref<engine::AudioSource> map(Music());
  Open("DesertLevel");
  EXPECT_FALSE(map);
  ASSERT_NE(Music(), nullptr);
  EXPECT_EQ(Music()->playingClip(), kDesert);

  Open("QuietLevel");  // the level's music was not kept beyond its scene
  EXPECT_EQ(Music(), nullptr);
  EXPECT_TRUE(engine::FindObjectsOfType<Soundtrack>().empty());
}

}  // namespace
}  // namespace game
