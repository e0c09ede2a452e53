#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/lib/game_setup.h"
#include "app/lib/level_case.h"
#include "app/lib/sim_runner.h"
#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "sdk/core/saved_data.h"
#include "tests/support/temp_dir.h"

namespace app {
namespace {

using Plumkin::SavedData;

// A child's journey over the level map, played as the map's level cases in order on one store:
// the first visit from the start-up scene, Level1 won and back, opening the desert gate, then into
// Level13 and back with its stars. After every step the store is restarted over its folder, as the next launch of
// the app would, and everything any step wrote must read back the same.
class MapJourneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Paths::SetPersistentDataPath(dir.path());
    Restart();
  }
  void TearDown() override {
    SavedData::Reset();
    engine::PreferenceStore::Reset();
    engine::Paths::Reset();
    engine::Log::ResetSink();
  }
  void Restart() {
    if (SavedData::state().initialized) SavedData::Save();
    SavedData::Reset();
    engine::PreferenceStore::SetFolder(dir.path());
    SavedData::Init();
  }
  // Runs one level case on the store as it stands; its own seed keys go in first.
  void Play(const std::string& name) {
    const DataFolders data = ResolveDataFolders("");
    std::string error;
    auto settings = LoadLevelCase(data.root.parent_path() / "tests" / "levels" / name, &error);
    ASSERT_TRUE(settings) << error;
    nlohmann::ordered_json result;
    ASSERT_TRUE(SimRunner(*settings, data).Run(result, &error)) << error;
    for (const auto& [key, value] : result["result"]["saved"].items()) written[key] = value;
  }
  static nlohmann::ordered_json Read(const std::string& key) {
    const std::string text = SavedData::GetString(key, "");
    const bool number = !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos;
    return number ? nlohmann::ordered_json(std::stoll(text)) : nlohmann::ordered_json(text);
  }
  testing_support::TempDir dir;
  std::map<std::string, nlohmann::ordered_json> written;
};

TEST_F(MapJourneyTest, EverySavedKeySurvivesARestartAfterEachStep) {
  for (const char* step : {"map-first-visit", "map-level1-win", "map-desert-gate", "map-desert-level13"}) {
    Play(step);
    Restart();
    for (const auto& [key, value] : written) EXPECT_EQ(Read(key), value) << "after " << step << ": " << key;
  }
  // What the journey must have written on its way.
  EXPECT_EQ(written["StartingBonus"], 1);
  EXPECT_EQ(written["LevelsRenumbered5"], 1);
  EXPECT_EQ(written["Level2Unlocked"], 1);
  EXPECT_EQ(written["DesertUnlocked"], 1);
  EXPECT_EQ(written["Level9Unlocked"], 1);
  EXPECT_EQ(written["Level13Stars"], 3);
}

}  // namespace
}  // namespace app
