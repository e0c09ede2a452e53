#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/insertion_ordered_map.h"
#include "sdk/core/saved_data_text.h"

namespace Plumkin {

// Records the saved-data file is read into (member names are the file's).
struct SavedDataParserPair {
  std::string k;
  std::string v;
};
struct SavedDataParserPairs {
  std::vector<SavedDataParserPair> pairs;
};

// Everything SavedData keeps, in one place so that a test can start from a clean store.
struct SavedDataState {
  std::optional<std::string> player_id;  // null before Init
  bool first_run = false;
  std::int32_t session_num = 0;
  double total_play_time = 0;         // seconds over all sessions
  double first_launch_timestamp = 0;  // seconds since 1970-01-01 UTC
  std::int32_t first_launch_version_code = 0;
  bool initialized = false;
  std::int32_t error_counter = 0;            // error reports sent by this process
  std::optional<InsertionOrderedMap> pairs;  // absent until Init creates it
  SavedDataText file_text;                   // the text of the last save, redone where pairs changed
  bool has_modifications = false;
  double time_since_first_modification = 0;
};

// The app's one persistent key-value store: every pair in memory, written as a whole to a JSON
// file in the persistent-data folder about a second after a change, and mirrored key by key into
// the preference store as a second copy. Class-level, main thread only; nothing throws.
class SavedData {
 public:
  static constexpr const char* SAVED_DATA_FILE = "saved_data.json";
  static constexpr const char* SAVED_DATA_FILE_TEMP = "saved_data_temp.json";
  static constexpr const char* SAVED_DATA_FILE_BACKUP = "saved_data_backup.json";
  static constexpr double AUTOSAVE_TIMEOUT = 1.0;
  static constexpr std::int32_t ERROR_LIMIT = 5;
  // Files are padded to this many bytes so that their size stays the same from save to save.
  static constexpr std::size_t PADDED_FILE_SIZE = 100000;
  // Where SendError reports go unless SetEventEndpoint says otherwise.
  static constexpr const char* DEFAULT_EVENT_ENDPOINT = "https://events.plumkin.example";

  // Loads the store (files, else the preference-store mirror), counts the session, saves.
  static void Init();
  // Runs Init first when needed; the map, else the preference store.
  static bool HasKey(const std::string& key);

  // Setters store the text in the map and the preference store and schedule a save; before
  // Init they store nothing. Getters read the map, then the preference store, then the default.
  static void SetInt(const std::string& key, std::int32_t val);
  static std::int32_t GetInt(const std::string& key, std::int32_t default_val);
  static void SetDouble(const std::string& key, double val);
  static double GetDouble(const std::string& key, double default_val);
  static void SetString(const std::string& key, const std::string& val);
  static std::string GetString(const std::string& key, const std::string& default_val);
  static std::optional<std::string> GetString(const std::string& key, std::nullopt_t default_val);
  static std::string GetString(const std::string& key, std::nullptr_t) = delete;  // use std::nullopt
  // Stores the text with every '"' written as '\"'; GetJSON undoes it.
  static void SetJSON(const std::string& key, const std::string& val);
  static std::string GetJSON(const std::string& key, const std::string& default_val);
  static std::optional<std::string> GetJSON(const std::string& key, std::nullopt_t default_val);
  static std::string GetJSON(const std::string& key, std::nullptr_t) = delete;

  // Starts the autosave countdown unless one is running.
  static void SetModified();
  // Writes the built-in keys, the file and the preference store now.
  static void Save();
  // Per-frame tick: adds the real (unscaled) frame time to the play time and saves once the
  // first unsaved write is AUTOSAVE_TIMEOUT old, also while the game is paused.
  static void Update();
  // Deletes the three files and empties the map; the preference store is kept.
  static void Clear();

  // Steps of loading and saving, open for tests and tools.
  // The file text of `pairs` in their order, not yet padded.
  static std::string BuildFileText(const InsertionOrderedMap& pairs);
  static std::string AddPadding(std::string fileData);
  // Pads, writes the temporary file, validates it and promotes it to the main file (the old main
  // file becomes the backup). False when the new text was not promoted. `checked` says every
  // byte of `data` was checked against the layout as it was written (SavedDataText), which is
  // then the validation.
  static bool SaveToFile(std::string data, bool checked = false);
  static bool IsJsonFileValid(const std::filesystem::path& path);
  // Nothing for a missing file; nothing (reported) for one that does not parse.
  static std::optional<SavedDataParserPairs> ReadSavedData(const std::filesystem::path& path);
  // The main file, else the temporary file, else the backup; no pairs when none reads.
  static SavedDataParserPairs GetSavedData();
  // Reads file text into records; pure (no state, no reports). On failure `error` gets the
  // parser's message.
  static std::optional<SavedDataParserPairs> ParseSavedData(std::string_view text, std::string* error = nullptr);
  // Whether the text parses as saved data. Text laid out exactly as BuildFileText lays it out is
  // checked in one pass over its bytes; anything else goes through ParseSavedData.
  static bool IsValidSavedData(std::string_view text, std::string* error = nullptr);
  // Reports a problem to the maker's event endpoint, at most ERROR_LIMIT times per process.
  static void SendError(const std::string& message);

  // Base address of the event endpoint ("scheme://host[:port]", no trailing slash).
  static void SetEventEndpoint(std::string base_address);
  static const std::string& event_endpoint();

  // Receives the store's analytics event ("saved_data_recovered" with "error_cause"). Events
  // raised before a sink is set are kept and handed to it when it is set.
  using AnalyticsEventSink = std::function<void(const std::string& event_name, const std::string& parameter_name,
                                                const std::string& parameter_value)>;
  static void SetAnalyticsEventSink(AnalyticsEventSink sink);

  static SavedDataState& state();
  // Back to the state before Init: empty store, no sink, default endpoint. Files and the
  // preference store are not touched.
  static void Reset();
};

}  // namespace Plumkin
