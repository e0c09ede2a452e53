#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// The preference file's change log. A save that changes a few keys appends one line per key to
// `preferences.journal` instead of rewriting every key. The journal's first line names the file
// it extends (its size and a hash of its bytes), so a journal is never read over a file it was
// not written for: one an older build rewrote, or one a compaction had just replaced.
//
//   preferences-journal 1 <file size> <hash, 16 hex digits>
//   ["key","value"]      a key set to a value
//   ["key"]              a key deleted
//
// Every record starts on a new line, so a record cut off by a crash spoils only itself.
namespace PreferenceJournal {

// Past the file's own size (plus this), the journal is folded into a new file.
inline constexpr std::size_t kSlackBytes = 4096;

std::filesystem::path PathBeside(const std::filesystem::path& preferenceFile);

// The first line of a journal that extends a file holding `fileText` (no line feed).
std::string Header(std::string_view fileText);

// A JSON string as the preference file writes it (bytes that are not UTF-8 become U+FFFD).
void AppendJsonString(std::string& out, const std::string& text);

// A line feed and the record: `value` null for a deletion.
void AppendRecord(std::string& out, const std::string& key, const std::string* value);

struct Replay {
  bool extendsFile = false;  // the header names `fileText`; only then was anything applied
  bool intact = false;       // and every record read
};

// Applies the journal's records in order onto `values`, read from `fileText`.
Replay Apply(std::string_view journal, std::string_view fileText, std::map<std::string, std::string>& values);

}  // namespace PreferenceJournal
}  // namespace engine
