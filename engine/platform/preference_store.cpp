#include "engine/platform/preference_store.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "engine/core/number_text.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_journal.h"
#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct PreferenceState {
  std::mutex mutex;
  std::optional<fs::path> folder;
  fs::path file;  // the file the values in memory came from, and where Save writes them
  std::map<std::string, std::string> values;
  bool loaded = false;
  bool dirty = false;
  // Keys set or deleted since the disk last matched the values; with a journal that extends the
  // file, a save appends just these.
  std::set<std::string> changed;
  bool journalOpen = false;          // the journal on disk extends the file as it is now
  std::size_t fileBytes = 0;         // the file's size when last read or written
  std::size_t journalBytes = 0;      // the journal's size, to know when to fold it into the file
};

PreferenceState& State() {
  static PreferenceState state;
  return state;
}

fs::path ChosenFile(const PreferenceState& state) {
  fs::path folder = state.folder ? *state.folder : Paths::PersistentDataPath();
  return folder / PreferenceStore::kFileName;
}

void ParseInto(const std::string& text, const fs::path& file, std::map<std::string, std::string>& values) {
  nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded() || !document.is_object()) {
    Log::Warning("Preference file " + file.string() + " is unreadable; starting with no preferences");
    return;
  }
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else {
      Log::Warning("Preference file " + file.string() + ": ignored non-text value of \"" + key + "\"");
    }
  }
}

void LoadLocked(PreferenceState& state) {
  state.values.clear();
  state.file = ChosenFile(state);
  state.loaded = true;
  state.dirty = false;
  state.changed.clear();
  state.journalOpen = false;
  state.fileBytes = state.journalBytes = 0;
  const fs::path journal = PreferenceJournal::PathBeside(state.file);
  Files::RemoveInterruptedWrites(state.file);
  Files::RemoveInterruptedWrites(journal);
  std::optional<std::string> text = Files::ReadText(state.file);
  if (!text) return;
  try {
    ParseInto(*text, state.file, state.values);
  } catch (const std::exception& error) {
    state.values.clear();
    Log::Warning("Preference file " + state.file.string() + ": " + error.what());
    return;
  }
  state.fileBytes = text->size();
  // A journal written for another file (an older build rewrote it, or a save died between the
  // two writes of a compaction) is ignored: the file alone is then the whole truth.
  if (std::optional<std::string> changes = Files::ReadText(journal)) {
    const PreferenceJournal::Replay replay = PreferenceJournal::Apply(*changes, *text, state.values);
    state.journalOpen = replay.extendsFile && replay.intact;
    state.journalBytes = changes->size();
    if (replay.extendsFile && !replay.intact)
      Log::Warning("Preference journal " + journal.string() + " ends in a cut-off record; it is rewritten");
  }
}

// Runs `action` on the loaded state under the lock.
template <typename Action>
auto WithLoaded(Action&& action) {
  PreferenceState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.loaded) LoadLocked(state);
  return action(state);
}

template <typename Number>
Number ParseNumber(const std::string& text, Number fallback) {
  Number value{};
  const char* end = text.data() + text.size();
  auto [stop, error] = engine::FromChars(text.data(), end, value);
  return (error == std::errc() && stop == end) ? value : fallback;
}

template <typename Number>
std::string FormatNumber(Number value) {
  char buffer[64];
  auto [end, error] = engine::ToChars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
  return WithLoaded([&](PreferenceState& state) {
    auto found = state.values.find(key);
    return found == state.values.end() ? defaultValue : found->second;
  });
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
  return WithLoaded([&](PreferenceState& state) {
    auto found = state.values.find(key);
    return found == state.values.end() ? defaultValue : ParseNumber(found->second, defaultValue);
  });
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) {
  return WithLoaded([&](PreferenceState& state) {
    auto found = state.values.find(key);
    return found == state.values.end() ? defaultValue : ParseNumber(found->second, defaultValue);
  });
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  WithLoaded([&](PreferenceState& state) {
    auto [slot, inserted] = state.values.try_emplace(key, value);
    if (!inserted && slot->second == value) return;
    slot->second = value;
    state.dirty = true;
    state.changed.insert(key);
  });
}

void PreferenceStore::SetInt(const std::string& key, int value) { SetString(key, FormatNumber(value)); }

void PreferenceStore::SetFloat(const std::string& key, float value) { SetString(key, FormatNumber(value)); }

bool PreferenceStore::HasKey(const std::string& key) {
  return WithLoaded([&](PreferenceState& state) { return state.values.count(key) > 0; });
}

std::map<std::string, std::string> PreferenceStore::All() {
  return WithLoaded([](PreferenceState& state) { return state.values; });
}

void PreferenceStore::DeleteKey(const std::string& key) {
  WithLoaded([&](PreferenceState& state) {
    if (state.values.erase(key) == 0) return;
    state.dirty = true;
    state.changed.insert(key);
  });
}

void PreferenceStore::DeleteAll() {
  WithLoaded([&](PreferenceState& state) {
    if (state.values.empty()) return;
    state.values.clear();
    state.dirty = true;
    state.journalOpen = false;  // one empty file says it more briefly than a record per key
  });
}

// The same bytes as the library's dump with an indent of one tab, without building a document.
std::string PreferenceStore::Encode(const std::map<std::string, std::string>& values) {
  using PreferenceJournal::AppendJsonString;
  std::string text;
  if (values.empty()) return "{}\n";
  std::size_t size = 4;
  for (const auto& [key, value] : values) size += key.size() + value.size() + 8;
  text.reserve(size);
  text += "{\n";
  bool first = true;
  for (const auto& [key, value] : values) {
    if (!first) text += ",\n";
    first = false;
    text.push_back('\t');
    AppendJsonString(text, key);
    text += ": ";
    AppendJsonString(text, value);
  }
  text += "\n}\n";
  return text;
}

namespace {

// Appends the changed keys to the journal; false when it must be written afresh instead.
bool AppendChanges(PreferenceState& state, PreferenceStore::Flush flush) {
  if (!state.journalOpen || state.journalBytes > state.fileBytes + PreferenceJournal::kSlackBytes) return false;
  std::string records;
  for (const std::string& key : state.changed) {
    const auto found = state.values.find(key);
    PreferenceJournal::AppendRecord(records, key, found == state.values.end() ? nullptr : &found->second);
  }
  const fs::path journal = PreferenceJournal::PathBeside(state.file);
  const bool appended = flush == PreferenceStore::Flush::Now ? Files::AppendDurable(journal, records)
                                                             : Files::Append(journal, records);
  if (!appended) {
    // A partial record reads as cut off and is skipped; the next save starts a fresh journal.
    state.journalOpen = false;
    return false;
  }
  state.journalBytes += records.size();
  return true;
}

// The whole store as the file, then an empty journal that extends it. Dying between the two
// leaves the old journal, which names the old file and is ignored.
bool Compact(PreferenceState& state) {
  std::string text;
  try {
    text = PreferenceStore::Encode(state.values);
  } catch (const std::exception& error) {
    Log::Warning(std::string("Could not encode preferences: ") + error.what());
    return false;
  }
  Files::CreateDirectories(state.file.parent_path());
  state.journalOpen = false;
  if (!Files::WriteAtomic(state.file, text)) {
    Log::Warning("Could not write preferences to " + state.file.string());
    return false;
  }
  state.fileBytes = text.size();
  const std::string header = PreferenceJournal::Header(text);
  // The file is complete without it; a journal that could not be started means the next save
  // writes the file again.
  if (Files::WriteAtomic(PreferenceJournal::PathBeside(state.file), header)) {
    state.journalOpen = true;
    state.journalBytes = header.size();
  }
  return true;
}

}  // namespace

bool PreferenceStore::Save(Flush flush) {
  PreferenceState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.loaded || !state.dirty) return true;
  if (!AppendChanges(state, flush) && !Compact(state)) return false;
  state.dirty = false;
  state.changed.clear();
  return true;
}

void PreferenceStore::Load() {
  PreferenceState& state = State();
  std::lock_guard lock(state.mutex);
  LoadLocked(state);
}

void PreferenceStore::SetFolder(fs::path folder) {
  PreferenceState& state = State();
  std::lock_guard lock(state.mutex);
  state.folder = std::move(folder);
  state.values.clear();
  state.loaded = false;
  state.dirty = false;
  state.changed.clear();
  state.journalOpen = false;
}

fs::path PreferenceStore::FilePath() {
  PreferenceState& state = State();
  std::lock_guard lock(state.mutex);
  return state.loaded ? state.file : ChosenFile(state);
}

void PreferenceStore::Reset() {
  PreferenceState& state = State();
  std::lock_guard lock(state.mutex);
  state.folder.reset();
  state.file.clear();
  state.values.clear();
  state.loaded = false;
  state.dirty = false;
  state.changed.clear();
  state.journalOpen = false;
}

}  // namespace engine
