/*
 * Gives a run its own saved data and afterwards tells which keys the run changed. Open sets up a
 * temporary folder and seeded sampling, writes the starting keys and takes a snapshot, which
 * WrittenKeysAfterRestart later compares with the current pairs. If saved data is already running,
 * Open only seeds and takes the snapshot, and the reload and the clean-up are skipped.
 */
#include "app/lib/run_store.h"

#include <charconv>
#include <random>
#include <set>
#include <system_error>
#include <vector>

#include "app/lib/game_setup.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/core/ab_testing_random.h"
#include "sdk/core/saved_data.h"

namespace app {
namespace {

// Written by the store itself on every save.
const std::set<std::string>& BookkeepingKeys() {
  static const std::set<std::string> keys{"player_id", "session_num", "total_play_time", "first_launch_timestamp",
                                          "first_launch_version_code"};
  return keys;
}

std::filesystem::path NewRunFolder() {
  std::random_device entropy;
  std::error_code ignored;
  for (;;) {
    auto folder = std::filesystem::temp_directory_path(ignored) / ("railbuddies-run-" + std::to_string(entropy()));
    // True only if the folder was made just now, so a name already taken leads to another draw and
    // runs do not share a folder.
    if (std::filesystem::create_directory(folder, ignored)) return folder;
  }
}

// The whole text must be a number: "12" becomes 12, while "12a", an empty text or a value beyond
// 64 bits stays a string.
nlohmann::ordered_json AsJson(const std::string& text) {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return number;
  return text;
}

}  // namespace

void RunStore::Open(std::uint64_t seed, const nlohmann::ordered_json& saved) {
  if (Plumkin::SavedData::state().initialized) {
    Seed(saved);
    before_ = Snapshot();
    return;
  }
  folder_ = NewRunFolder();
  ownsFolder_ = true;
  engine::Paths::SetPersistentDataPath(folder_);
  engine::PreferenceStore::SetFolder(folder_);
  // Copies of the lambda share this one generator, so the draws follow a single sequence set by
  // the seed.
  auto draws = std::make_shared<std::mt19937_64>(seed);
  Plumkin::SamplingRandom::SetSource([draws] { return std::uniform_real_distribution<double>(0, 1)(*draws); });
  StartSavedData();
  Seed(saved);
  // Taken after seeding, so a starting key is reported only if the run changes its value.
  before_ = Snapshot();
}

void RunStore::Seed(const nlohmann::ordered_json& saved) {
  for (const auto& [key, value] : saved.items()) {
    if (value.is_number_integer()) {
      Plumkin::SavedData::SetInt(key, value.get<std::int32_t>());
    } else {
      Plumkin::SavedData::SetString(key, value.get<std::string>());
    }
  }
}

std::map<std::string, std::string> RunStore::Snapshot() const {
  std::map<std::string, std::string> pairs;
  if (const auto& map = Plumkin::SavedData::state().pairs)
    for (const auto& [key, value] : *map) pairs[key] = value;
  return pairs;
}

nlohmann::ordered_json RunStore::WrittenKeysAfterRestart() {
  std::vector<std::string> written;
  if (const auto& map = Plumkin::SavedData::state().pairs)
    for (const auto& [key, value] : *map) {
      if (BookkeepingKeys().count(key)) continue;
      auto old = before_.find(key);
      // A key written again with its old value is not listed, nor is one that was removed, since
      // only current pairs are visited.
      if (old == before_.end() || old->second != value) written.push_back(key);
    }
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  if (!ownsFolder_) {
    for (const auto& key : written) out[key] = AsJson(Plumkin::SavedData::GetString(key, ""));
    return out;
  }
  // A new app run over the same folder: only what reached the disk comes back.
  Plumkin::SavedData::Save();
  Plumkin::SavedData::Reset();
  engine::PreferenceStore::SetFolder(folder_);
  Plumkin::SavedData::Init();
  // The key list dates from before the reset, so a key that did not come back still appears, with
  // the empty default.
  for (const auto& key : written) out[key] = AsJson(Plumkin::SavedData::GetString(key, ""));
  return out;
}

RunStore::~RunStore() {
  // Only the store that made the folder undoes the global settings; the folder goes last, after
  // its users are reset.
  if (!ownsFolder_) return;
  Plumkin::SavedData::Reset();
  Plumkin::GoogleAnalytics::Reset();
  Plumkin::SamplingRandom::Reset();
  engine::PreferenceStore::Reset();
  engine::Paths::Reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace app
