#include "game/presentation/soundtrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "sdk/core/saved_data.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

constexpr const char* kForest = "forest-tune";
constexpr const char* kDesert = "desert-tune";

// Scenes: the level map with its music object, levels whose music object names their own tune
// ("ForestLevel", "DesertLevel"; "EagerDesertLevel" starts it on awake) and a level without music.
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
    source->clip = name.find("Desert") != std::string::npos ? kDesert : kForest;
    if (name == "EagerDesertLevel") source->Play();  // as its play-on-awake would
  }
  return true;
}

// Counts what would come out of the speakers.
class CountingBackend final : public engine::AudioBackend {
 public:
  explicit CountingBackend(std::vector<Voice>* playing) : playing_(playing) {}
  Voice Play(const std::string&, float, bool) override {
    playing_->push_back(++last_);
    mostAtOnce = std::max(mostAtOnce, playing_->size());
    return last_;
  }
  static inline std::size_t mostAtOnce = 0;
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
    CountingBackend::mostAtOnce = 0;
    engine::AudioBackend::Install(std::make_unique<CountingBackend>(&playing));
    engine::SceneManager::SetLoader(BuildScene);
  }
  void TearDown() override {
    engine::Time::timeScale = 1;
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

TEST_F(SoundtrackTest, ADifferentTuneTakesOverAtOnceAndRunsOnUntilAnotherDoes) {
  Open("LevelSelection");
  engine::Ref<engine::AudioSource> map(Music());
  Open("DesertLevel");
  EXPECT_FALSE(map);
  EXPECT_EQ(playingAfterLoad, 1u);
  ASSERT_NE(Music(), nullptr);
  engine::Ref<engine::AudioSource> desert(Music());
  EXPECT_EQ(desert->playingClip(), kDesert);

  Open("QuietLevel");  // a scene without music of its own keeps what plays
  EXPECT_EQ(Music(), desert.get());

  Plumkin::SavedData::SetInt(Soundtrack::kDesertGateKey, 1);  // the map now plays the desert tune
  Open("LevelSelection");
  EXPECT_EQ(Music(), desert.get());
  EXPECT_GT(desert->time(), 0.1);  // 9 frames in: the level's tune was not started again

  Open("ForestLevel");
  EXPECT_FALSE(desert);
  ASSERT_NE(Music(), nullptr);
  EXPECT_EQ(Music()->playingClip(), kForest);
  EXPECT_EQ(CountingBackend::mostAtOnce, 1u);  // never two tunes, not even within a frame
}

TEST_F(SoundtrackTest, ASourceThatStartedOnItsOwnIsSilencedWhenItsTuneAlreadyRuns) {
  Plumkin::SavedData::SetInt(Soundtrack::kDesertUnlockedKey, 1);
  Open("LevelSelection");
  engine::Ref<engine::AudioSource> map(Music());
  Open("EagerDesertLevel");
  EXPECT_EQ(playingAfterLoad, 1u);
  EXPECT_EQ(Music(), map.get());
}

TEST_F(SoundtrackTest, ANewTuneFadesInOverItsFadeTimeInRealTime) {
  engine::Time::timeScale = 0;  // a paused game still fades its music in
  Open("LevelSelection");
  ASSERT_NE(Music(), nullptr);
  EXPECT_LT(Music()->volume, 0.1f);
  for (int i = 0; i < 60; ++i) runtime.Tick(1.0f / 60);
  EXPECT_FLOAT_EQ(Music()->volume, 1.f);
}

TEST(MapTuneTest, TheDesertTuneOnceTheDesertIsOpen) {
  EXPECT_FALSE(MapTune::Desert(0, 0));
  EXPECT_TRUE(MapTune::Desert(1, 0));
  EXPECT_FALSE(MapTune::Desert(2, 0));  // only 1 marks the desert levels open
  EXPECT_TRUE(MapTune::Desert(0, 1));
}

}  // namespace
}  // namespace game
