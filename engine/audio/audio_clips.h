#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClipInfo {
  std::string name;
  double length = 0;  // seconds; how long a source counts as playing it
  std::string file;   // resolved path of the sound file; empty when the clip has none
};

// The clip table: every clip a source may play, by name. Lengths live here rather than in the
// sound files so that "is this source playing" is the same with or without an audio device.
//
// File format: {"clips": [{"name": "GT-Click", "length": 0.4, "file": "GT-Click.wav"}]};
// "file" is optional and relative to the table's folder.
class AudioClips {
 public:
  // Replaces the table with the file's clips. A missing or malformed file is logged and leaves
  // the table empty (a half-read table would make some cues silently vanish).
  static bool Load(const std::filesystem::path& file);
  // The same from text, without logging; on failure *error says what is wrong.
  static bool Parse(std::string_view json, const std::filesystem::path& folder, std::string* error = nullptr);

  static void Add(AudioClipInfo clip);  // replaces a clip of the same name
  static const AudioClipInfo* Find(std::string_view name);
  static void Clear();
  static std::size_t Count();
  static std::vector<std::string> Names();
};

}  // namespace engine
