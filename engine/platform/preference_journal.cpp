#include "engine/platform/preference_journal.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace engine::PreferenceJournal {
namespace {

constexpr std::string_view kMagic = "preferences-journal 1 ";

// FNV-1a: enough to tell two of our own files apart, and it costs less than reading them.
std::uint64_t Hash(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::filesystem::path PathBeside(const std::filesystem::path& preferenceFile) {
  return preferenceFile.parent_path() / "preferences.journal";
}

std::string Header(std::string_view fileText) {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Hash(fileText)));
  return std::string(kMagic) + std::to_string(fileText.size()) + " " + hash;
}

// Plain printable ASCII, what nearly every key and value is, needs no escaping and skips the
// library's serializer and its copy of the text.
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

void AppendRecord(std::string& out, const std::string& key, const std::string* value) {
  out += "\n[";
  AppendJsonString(out, key);
  if (value) {
    out.push_back(',');
    AppendJsonString(out, *value);
  }
  out.push_back(']');
}

Replay Apply(std::string_view journal, std::string_view fileText, std::map<std::string, std::string>& values) {
  Replay replay;
  const std::size_t headerEnd = std::min(journal.find('\n'), journal.size());
  if (journal.substr(0, headerEnd) != Header(fileText)) return replay;
  replay.extendsFile = true;
  replay.intact = true;
  std::size_t start = headerEnd;
  while (start < journal.size()) {
    const std::size_t end = std::min(journal.find('\n', start + 1), journal.size());
    const std::string_view line = journal.substr(start + 1, end - start - 1);
    start = end;
    const nlohmann::json record = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    const bool wellFormed = record.is_array() && (record.size() == 1 || record.size() == 2) &&
                            std::all_of(record.begin(), record.end(), [](const auto& s) { return s.is_string(); });
    if (!wellFormed) {
      replay.intact = false;
      continue;
    }
    if (record.size() == 2)
      values[record[0].get<std::string>()] = record[1].get<std::string>();
    else
      values.erase(record[0].get<std::string>());
  }
  return replay;
}

}  // namespace engine::PreferenceJournal
