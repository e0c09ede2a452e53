#include "sdk/core/saved_data.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>
#include <random>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/device_info.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/web_request.h"
#include "sdk/core/math_utils.h"
#include "sdk/core/system_utils.h"

namespace Plumkin {
namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

// Preference-store keys that never enter the map.
constexpr const char* kDataPathKey = "android_persistentDataPath";
constexpr const char* kHasBackupKey = "PlayerPref_has_backup";
constexpr const char* kRecoveredEvent = "saved_data_recovered";
constexpr const char* kRecoveredCause = "error_cause";
constexpr double kErrorReportTimeoutSeconds = 30.0;

struct PendingEvent {
  std::string name, parameter, value;
};

struct SavedDataService {
  SavedDataState state;
  std::string event_endpoint = SavedData::DEFAULT_EVENT_ENDPOINT;
  SavedData::AnalyticsEventSink sink;
  std::vector<PendingEvent> pending_events;  // raised before a sink was set
  // The main file as it was when it was last known to read (read by Init or promoted by a save).
  std::optional<engine::FileStamp> readable_main;
};
SavedDataService g_service;

SavedDataState& S() { return g_service.state; }

fs::path DataFile(const char* name) { return engine::Paths::PersistentDataPath() / name; }

void SendAnalyticsEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  if (!g_service.sink) {
    g_service.pending_events.push_back({name, parameter, value});
    return;
  }
  try {
    g_service.sink(name, parameter, value);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("SavedData: the analytics event could not be sent: ") + error.what());
  }
}

void ReportError(const std::string& message) {
  engine::Log::Error(message);
  SavedData::SendError(message);
}

// The stored text of an integer, read as one: optional white space and sign, decimal digits,
// 32 bits. Anything else reads as nothing, so the getter's default applies.
std::optional<std::int32_t> ParseStoredInt(std::string_view text) {
  auto isWhite = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && isWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && isWhite(text.back())) text.remove_suffix(1);
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// The value under `key`: the map first, then the preference-store mirror.
std::optional<std::string> Lookup(const std::string& key) {
  if (S().pairs) {
    if (const std::string* value = S().pairs->Find(key)) return *value;
  }
  if (PreferenceStore::HasKey(key)) return PreferenceStore::GetString(key);
  return std::nullopt;
}

void Store(const std::string& key, std::string text) {
  if (!S().pairs) return;
  PreferenceStore::SetString(key, text);
  S().pairs->Set(key, std::move(text));
  SavedData::SetModified();
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Nearest integer, halves to the even neighbour, clamped to 32 bits.
std::int32_t RoundHalfToEven(double value) {
  if (std::isnan(value)) return 0;
  double floor = std::floor(value);
  double rest = value - floor;
  double rounded = rest > 0.5 ? floor + 1 : rest < 0.5 ? floor : (std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

// Three digits of the current millisecond, then 13 of 0-9 and A-Z drawn from the system's
// entropy source: the engine's seeded generator would give every install the same id.
std::string NewPlayerId() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  auto millisecond = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
  std::string id = std::to_string(1000 + millisecond).substr(1);
  std::random_device entropy;
  std::uniform_int_distribution<int> draw(48, 83);
  for (int i = 0; i < 13; ++i) {
    int code = draw(entropy);
    if (code > 57) code += 7;
    id.push_back(static_cast<char>(code));
  }
  return id;
}

double SecondsSinceEpoch() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count();
}

constexpr const char* kSavedDataFiles[] = {SavedData::SAVED_DATA_FILE, SavedData::SAVED_DATA_FILE_TEMP,
                                           SavedData::SAVED_DATA_FILE_BACKUP};

// The first of the main, temporary and backup files that reads, and its place in that order;
// no pairs and no place when none does.
std::pair<SavedDataParserPairs, std::optional<std::size_t>> ReadFirstReadableFile() {
  for (std::size_t i = 0; i < std::size(kSavedDataFiles); ++i) {
    if (std::optional<SavedDataParserPairs> records = SavedData::ReadSavedData(DataFile(kSavedDataFiles[i]))) {
      return {std::move(*records), i};
    }
  }
  return {SavedDataParserPairs{}, std::nullopt};
}

// After a recovery the mirror may hold keys the copy that was read lacks (or, with no copy, every
// key). They go back into the map so that the next save writes them to the files again; a key
// the copy holds keeps the copy's value.
void RestoreMissingKeysFromMirror(InsertionOrderedMap& pairs) {
  for (auto& [key, value] : PreferenceStore::All()) {
    if (key == kDataPathKey || key == kHasBackupKey || pairs.Contains(key)) continue;
    pairs.Set(key, std::move(value));
  }
}

void RememberReadableMainFile() { g_service.readable_main = engine::Files::Stamp(DataFile(SavedData::SAVED_DATA_FILE)); }

// A main file that does not read must not become the backup: that would put an unreadable file
// in place of the last good copy. One that has not changed since it was known to read is not
// parsed again, which keeps a save's cost to one parse.
bool MainFileReads(const fs::path& main) {
  std::optional<engine::FileStamp> stamp = engine::Files::Stamp(main);
  if (stamp && stamp == g_service.readable_main) return true;
  std::optional<std::string> text = engine::Files::ReadText(main);
  return text && SavedData::ParseSavedData(*text).has_value();
}

}  // namespace

void SavedData::Init() {
  SavedDataState& state = S();
  state.pairs.emplace();
  state.player_id.reset();
  state.has_modifications = false;
  state.session_num = 1;
  state.total_play_time = 0;
  state.first_launch_timestamp = 0;
  state.first_launch_version_code = 0;
  state.error_counter = 0;
  for (const char* name : kSavedDataFiles) engine::Files::RemoveInterruptedWrites(DataFile(name));

  const std::string currentDir = engine::Paths::PersistentDataPath().string();
  const std::string dir = PreferenceStore::GetString(kDataPathKey, currentDir);
  if (dir != currentDir) {
    SendAnalyticsEvent(kRecoveredEvent, kRecoveredCause, "data_path_changed");
    PreferenceStore::SetString(kDataPathKey, currentDir);
  }
  const bool mainExists = engine::Files::Exists(fs::path(dir) / SAVED_DATA_FILE);
  bool readMainFile = false;
  if (mainExists) {
    auto [records, source] = ReadFirstReadableFile();
    readMainFile = source == 0;
    if (readMainFile) RememberReadableMainFile();
    for (SavedDataParserPair& pair : records.pairs) state.pairs->Set(pair.k, std::move(pair.v));
  }

  if (!state.pairs->empty() || PreferenceStore::GetString(kHasBackupKey, "0") != "0") {
    state.first_run = false;
    state.player_id = GetString("player_id", std::nullopt);
    state.session_num = GetInt("session_num", 0) + 1;
    state.total_play_time = GetInt("total_play_time", 0);
    state.first_launch_timestamp = GetDouble("first_launch_timestamp", 0);
    state.first_launch_version_code = GetInt("first_launch_version_code", 0);
    if (state.pairs->empty()) {
      SendAnalyticsEvent(kRecoveredEvent, kRecoveredCause, mainExists ? "file_parse_failed" : "file_does_not_exist");
    } else if (PreferenceStore::GetString(kHasBackupKey, "0") == "0") {
      // Saved by a build without the mirror: make the mirror complete now.
      for (const auto& [key, value] : *state.pairs) PreferenceStore::SetString(key, value);
    }
    if (!readMainFile) RestoreMissingKeysFromMirror(*state.pairs);
  } else {
    state.first_run = true;
    state.first_launch_timestamp = SecondsSinceEpoch();
    state.first_launch_version_code = SystemUtils::ConvertVersionStringToCode(engine::DeviceInfo::Get().appVersion);
    engine::Log::Info("SavedData doesn't exist, creating new.");
    state.player_id = NewPlayerId();
    PreferenceStore::SetString(kDataPathKey, currentDir);
  }

  Save();
  PreferenceStore::SetString(kHasBackupKey, "1");
  state.initialized = true;
}

bool SavedData::HasKey(const std::string& key) {
  if (!S().initialized) Init();
  return S().pairs->Contains(key) || PreferenceStore::HasKey(key);
}

void SavedData::SetInt(const std::string& key, std::int32_t val) { Store(key, std::to_string(val)); }

std::int32_t SavedData::GetInt(const std::string& key, std::int32_t default_val) {
  std::optional<std::string> text = Lookup(key);
  if (!text) return default_val;
  return ParseStoredInt(*text).value_or(default_val);
}

void SavedData::SetDouble(const std::string& key, double val) { Store(key, MathUtils::FormatDouble(val)); }

double SavedData::GetDouble(const std::string& key, double default_val) {
  std::optional<std::string> text = Lookup(key);
  if (!text) return default_val;
  return MathUtils::ParseDouble(*text, default_val);
}

void SavedData::SetString(const std::string& key, const std::string& val) { Store(key, val); }

std::string SavedData::GetString(const std::string& key, const std::string& default_val) {
  return Lookup(key).value_or(default_val);
}

std::optional<std::string> SavedData::GetString(const std::string& key, std::nullopt_t) { return Lookup(key); }

void SavedData::SetJSON(const std::string& key, const std::string& val) {
  SetString(key, ReplaceAll(val, "\"", "\\\""));
}

std::string SavedData::GetJSON(const std::string& key, const std::string& default_val) {
  return ReplaceAll(GetString(key, default_val), "\\\"", "\"");
}

std::optional<std::string> SavedData::GetJSON(const std::string& key, std::nullopt_t) {
  std::optional<std::string> text = GetString(key, std::nullopt);
  if (text) *text = ReplaceAll(std::move(*text), "\\\"", "\"");
  return text;
}

void SavedData::SetModified() {
  if (S().has_modifications) return;
  S().has_modifications = true;
  S().time_since_first_modification = 0;
}

void SavedData::Save() {
  SavedDataState& state = S();
  if (!state.pairs) return;  // nothing to write before Init
  SetString("player_id", state.player_id.value_or(""));
  SetInt("session_num", state.session_num);
  SetInt("total_play_time", RoundHalfToEven(state.total_play_time));
  SetDouble("first_launch_timestamp", state.first_launch_timestamp);
  SetInt("first_launch_version_code", state.first_launch_version_code);
  // The mirror's new records need no flush of their own: the saved-data files, flushed before
  // they are promoted, hold every pair, and the mirror is read only to fill in what a recovered
  // copy lacks. A save that could not write the files flushes the mirror.
  SavedDataText::Built built = state.file_text.Build(*state.pairs);
  const bool saved = SaveToFile(std::move(built.text), built.checked);
  if (!PreferenceStore::Save(saved ? PreferenceStore::Flush::Later : PreferenceStore::Flush::Now))
    engine::Log::Error("SavedData::Save: the preference store could not be written");
  state.has_modifications = false;
}

void SavedData::Update() {
  SavedDataState& state = S();
  const double frameTime = engine::Time::unscaledDeltaTime;
  state.total_play_time += frameTime;
  if (!state.has_modifications) return;
  state.time_since_first_modification += frameTime;
  if (state.time_since_first_modification >= AUTOSAVE_TIMEOUT) Save();
}

void SavedData::Clear() {
  for (const char* name : kSavedDataFiles) {
    const fs::path path = DataFile(name);
    if (!engine::Files::Exists(path)) continue;
    engine::Log::Info(std::string("Data cleared from ") + name);
    if (!engine::Files::Remove(path)) engine::Log::Error("SavedData::Clear: could not delete " + path.string());
  }
  if (S().pairs) S().pairs->Clear();
}

bool SavedData::SaveToFile(std::string data, bool checked) {
  const fs::path temp = DataFile(SAVED_DATA_FILE_TEMP);
  const fs::path main = DataFile(SAVED_DATA_FILE);
  const std::string text = AddPadding(std::move(data));
  // The temporary file is flushed before its rename. Its folder is flushed by the promotion,
  // whose renames are in the same folder and come after it.
  if (!engine::Files::WriteAtomic(temp, text, engine::Files::FolderFlush::Later)) {
    // Validating and promoting what is left there would bring back an older state.
    ReportError(std::string("SavedData::SaveToFile: could not write ") + SAVED_DATA_FILE_TEMP);
    return false;
  }
  // The file holds exactly these bytes (written in full and flushed), so they are what is checked
  // (unless they were as they were written; the padding is white space).
  if (std::string error; !checked && !IsValidSavedData(text, &error)) {
    ReportError("SavedData::IsJsonFileValid: " + error);
    return false;
  }
  bool promoted = false;
  if (!engine::Files::Exists(main)) {
    promoted = engine::Files::Copy(temp, main);
  } else if (MainFileReads(main)) {
    promoted = engine::Files::Replace(temp, main, DataFile(SAVED_DATA_FILE_BACKUP));
  } else {
    engine::Log::Warning(std::string("SavedData::SaveToFile: ") + SAVED_DATA_FILE +
                         " does not read; it is replaced and the backup is kept");
    promoted = engine::Files::Replace(temp, main);
  }
  if (!promoted) {
    ReportError(std::string("SavedData::SaveToFile: could not replace ") + SAVED_DATA_FILE);
    return false;
  }
  RememberReadableMainFile();  // it is the temporary file that has just been validated
  return true;
}

bool SavedData::IsJsonFileValid(const fs::path& path) {
  if (!engine::Files::Exists(path)) {
    ReportError("SavedData::IsJsonFileValid: saved data doesn't exists");
    return false;
  }
  std::optional<std::string> text = engine::Files::ReadText(path);
  std::string error = "the file could not be read";
  if (text && ParseSavedData(*text, &error)) return true;
  ReportError("SavedData::IsJsonFileValid: " + error);
  return false;
}

std::optional<SavedDataParserPairs> SavedData::ReadSavedData(const fs::path& path) {
  if (!engine::Files::Exists(path)) return std::nullopt;
  std::optional<std::string> text = engine::Files::ReadText(path);
  std::string error = "the file could not be read";
  if (text) {
    if (std::optional<SavedDataParserPairs> records = ParseSavedData(*text, &error)) return records;
  }
  // Reports name the file within the data folder only: the full path holds the user's name.
  ReportError("SavedData::GetSavedData: Failed To read " + path.filename().string() + " " + error);
  return std::nullopt;
}

SavedDataParserPairs SavedData::GetSavedData() { return ReadFirstReadableFile().first; }

void SavedData::SendError(const std::string& message) {
  SavedDataState& state = S();
  if (state.error_counter >= ERROR_LIMIT) return;
  ++state.error_counter;
  using engine::WebRequest;
  const std::string url =
      g_service.event_endpoint + "/v3/insert/temp_event" + "?title=" + WebRequest::EscapeUrl("test") +
      "&bundle_id=" + WebRequest::EscapeUrl(SystemUtils::GetBundleID()) +
      "&param1=" + WebRequest::EscapeUrl("saved_data_error_v2") + "&param2=" + WebRequest::EscapeUrl("error_message") +
      "&event_data=" + WebRequest::EscapeUrl(message);
  try {
    WebRequest::Get(url, kErrorReportTimeoutSeconds);  // fire and forget: the answer is not read
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("SavedData::SendError: the report could not be sent: ") + error.what());
  }
}

void SavedData::SetEventEndpoint(std::string base_address) {
  while (!base_address.empty() && base_address.back() == '/') base_address.pop_back();
  g_service.event_endpoint = std::move(base_address);
}

const std::string& SavedData::event_endpoint() { return g_service.event_endpoint; }

void SavedData::SetAnalyticsEventSink(AnalyticsEventSink sink) {
  g_service.sink = std::move(sink);
  if (!g_service.sink) return;
  std::vector<PendingEvent> pending = std::exchange(g_service.pending_events, {});
  for (const PendingEvent& event : pending) SendAnalyticsEvent(event.name, event.parameter, event.value);
}

SavedDataState& SavedData::state() { return S(); }

void SavedData::Reset() { g_service = SavedDataService{}; }

}  // namespace Plumkin
