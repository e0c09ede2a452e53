#include "engine/platform/preference_store.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/number_text.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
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
  Files::RemoveInterruptedWrites(state.file);
  std::optional<std::string> text = Files::ReadText(state.file);
  if (!text) return;
  try {
    ParseInto(*text, state.file, state.values);
  } catch (const std::exception& error) {
    state.values.clear();
    Log::Warning("Preference file " + state.file.string() + ": " + error.what());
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
    if (state.values.erase(key) > 0) state.dirty = true;
  });
}

void PreferenceStore::DeleteAll() {
  WithLoaded([&](PreferenceState& state) {
    if (!state.values.empty()) state.dirty = true;
    state.values.clear();
  });
}

namespace {

// A JSON string as the library writes it. Plain printable ASCII, what nearly every key and value
// is, needs no escaping and skips the library's serializer and its copy of the text.
void AppendJsonString(std::string& out, const std::string& text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
  });
  if (!plain) {
    // Text that is not valid UTF-8 is written with replacement characters rather than refused.
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  out.push_back('"');
  out += text;
  out.push_back('"');
}

}  // namespace

// The same bytes as the library's dump with an indent of one tab, without building a document.
std::string PreferenceStore::Encode(const std::map<std::string, std::string>& values) {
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

bool PreferenceStore::Save() {
  PreferenceState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.loaded || !state.dirty) return true;
  std::string text;
  try {
    text = Encode(state.values);
  } catch (const std::exception& error) {
    Log::Warning(std::string("Could not encode preferences: ") + error.what());
    return false;
  }
  Files::CreateDirectories(state.file.parent_path());
  if (!Files::WriteAtomic(state.file, text)) {
    Log::Warning("Could not write preferences to " + state.file.string());
    return false;
  }
  state.dirty = false;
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
}

}  // namespace engine
