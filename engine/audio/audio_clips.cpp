/*
 * Keeps one process-wide table of audio clips, keyed by name and filled from JSON text. Load reads
 * a file and hands its text to Parse, with the file's own folder as the base for sound paths.
 * Parse checks entries through ReadClip into a local table and installs that only once the whole
 * list has passed. Both clear the old table first, so a failed load leaves it empty rather than
 * stale or half filled.
 */
#include "engine/audio/audio_clips.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/error.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Table = std::map<std::string, AudioClipInfo, std::less<>>;

Table& Clips() {
  static Table table;
  return table;
}

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string* error, std::string message) {
  SetError(error, std::move(message));
  return false;
}

// One entry of "clips"; `where` names it in messages.
bool ReadClip(const nlohmann::json& entry, const std::filesystem::path& folder, const std::string& where,
              AudioClipInfo& clip, std::string* error) {
  if (!entry.is_object()) return Fail(error, where + ": expected an object");
  // Unknown keys are rejected, so a misspelt field fails the load instead of being ignored.
  for (const auto& [key, value] : entry.items())
    if (key != "name" && key != "length" && key != "file") return Fail(error, where + ": unknown field '" + key + "'");
  auto name = entry.find("name");
  if (name == entry.end() || !name->is_string() || name->get<std::string>().empty())
    return Fail(error, where + ": 'name' must be a non-empty string");
  clip.name = name->get<std::string>();
  const std::string named = where + " ('" + clip.name + "')";
  auto length = entry.find("length");
  // The type is tested before get<double>, which would throw on a non-number.
  if (length == entry.end() || !length->is_number() || length->get<double>() < 0)
    return Fail(error, named + ": 'length' must be a number of seconds, 0 or more");
  clip.length = length->get<double>();
  if (auto file = entry.find("file"); file != entry.end()) {
    if (!file->is_string()) return Fail(error, named + ": 'file' must be a string");
    const std::string path = file->get<std::string>();
    // Paths are relative to the table's folder: "../sfx/a.ogg" under "data/audio" becomes
    // "data/sfx/a.ogg". A missing or empty 'file' leaves clip.file untouched.
    if (!path.empty()) clip.file = (folder / path).lexically_normal().string();
  }
  return true;
}

}  // namespace

bool AudioClips::Parse(std::string_view json, const std::filesystem::path& folder, std::string* error) {
  Clear();
  // The false turns off parse exceptions; bad text comes back as a discarded value instead.
  auto root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded()) return Fail(error, "not valid JSON");
  if (!root.is_object() || !root.contains("clips") || !root["clips"].is_array())
    return Fail(error, "expected an object with a 'clips' list");
  Table parsed;
  std::size_t index = 0;
  for (const auto& entry : root["clips"]) {
    AudioClipInfo clip;
    // Positions in messages count from 0, so the third entry is "clip 2".
    if (!ReadClip(entry, folder, "clip " + std::to_string(index++), clip, error)) return false;
    if (parsed.contains(clip.name)) return Fail(error, "clip '" + clip.name + "' is listed twice");
    // The key is a separate copy, so it does not depend on the clip being moved from.
    std::string name = clip.name;
    parsed.emplace(std::move(name), std::move(clip));
  }
  Clips() = std::move(parsed);
  return true;
}

bool AudioClips::Load(const std::filesystem::path& file) {
  Clear();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("audio clip table '" + file.string() + "' cannot be read");
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!Parse(text.str(), file.parent_path(), &error)) {
    Log::Error("audio clip table '" + file.string() + "': " + error);
    return false;
  }
  return true;
}

void AudioClips::Add(AudioClipInfo clip) {
  std::string name = clip.name;
  // Unlike Parse, which refuses duplicates, a clip added under an existing name replaces the old
  // one.
  Clips().insert_or_assign(std::move(name), std::move(clip));
}

// The table's transparent comparison finds a string_view without building a string. The pointer
// refers into the table: adding other clips leaves it valid, while Clear, Parse or Load
// invalidates it.
const AudioClipInfo* AudioClips::Find(std::string_view name) {
  auto it = Clips().find(name);
  return it == Clips().end() ? nullptr : &it->second;
}

void AudioClips::Clear() { Clips().clear(); }
std::size_t AudioClips::Count() { return Clips().size(); }

std::vector<std::string> AudioClips::Names() {
  std::vector<std::string> names;
  // The map's order makes the names come out sorted.
  for (const auto& [name, clip] : Clips()) names.push_back(name);
  return names;
}

}  // namespace engine
