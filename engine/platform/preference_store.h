#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine {

// The app's small persistent string key-value store. Integers and floats are kept as their text.
// Values live in memory and reach the disk only through Save: the keys changed since the last
// save are appended to a journal beside the file, and the whole store is written atomically as a
// JSON object when there is no journal for the file yet or it has grown past the file's size
// (engine/platform/preference_journal.h). The file is read on first use; a missing, unreadable or
// corrupt file gives an empty store. Loading also removes what saves killed before their rename left beside it. Class-level state, meant for the main thread (calls are serialised).
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "preferences.json";

  static std::string GetString(const std::string& key, const std::string& defaultValue = {});
  // The stored text read as a number; `defaultValue` when absent or not entirely a number.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);

  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int value);
  // Stored as the shortest text that reads back as the same float.
  static void SetFloat(const std::string& key, float value);

  static bool HasKey(const std::string& key);
  // Every key with its text, in key order.
  static std::map<std::string, std::string> All();
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes the store when it has changed since it was loaded or last saved; false when the write
  // failed (the values stay in memory and the next Save tries again).
  // Flush::Later leaves the changes' records to the system to write out, for a caller whose own
  // files, flushed, hold the same values; a rewrite of the whole file is flushed all the same.
  enum class Flush { Now, Later };
  static bool Save(Flush flush = Flush::Now);
  // Re-reads the file now, dropping changes that were not saved.
  static void Load();

  // The folder of the file; by default the persistent-data folder at the time of loading.
  // Changing it drops the values in memory; the new folder's file is read on next use.
  static void SetFolder(std::filesystem::path folder);
  static std::filesystem::path FilePath();
  // Back to the default folder with nothing loaded; nothing is written.
  static void Reset();

  // The file's text for these values: a JSON object, one tab-indented member a line, in key
  // order, with a line feed after it. Bytes that are not UTF-8 are written as U+FFFD.
  static std::string Encode(const std::map<std::string, std::string>& values);
};

}  // namespace engine
