#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/serial/scene_model.h"
#include "game/projects/path.h"

namespace app {

// Writing a track's edited path back into its scene file. Only the text of what changed is
// replaced; every other byte of the file stays as it was, so a diff shows the edit alone.

// Where a value sits in JSON text: [begin, end) in bytes.
struct TextSpan {
  std::size_t begin = 0, end = 0;
};

// One step into a JSON document: an object's key, or an array's index.
struct JsonStep {
  std::string key;
  int index = -1;  // >= 0: an array element
};

// The span of the value reached by `steps` in `text` (which must be valid JSON), or nothing.
std::optional<TextSpan> FindValueSpan(std::string_view text, const std::vector<JsonStep>& steps);

// A path as one line of JSON in the scene files' style, coordinates to 3 decimals. `isClosed` and
// `autoSetControlPoints` are written when set, or when `keepFlags` says the file named them.
std::string PathJson(const game::PathT& path, bool keepClosedFlag = false, bool keepAutoFlag = false);

// One edited track for the file.
struct TrackEdit {
  std::string objectPath;  // "Level/Tracks/HomeHill", as the scene names it
  game::PathT path;        // in the track's own space
  // A track that had no path: its entry gains a PathCreator and a RailCreator (of this spacing
  // and width), and loses what the path now gives it: its way points, length, drawn line and the
  // hand-placed pieces (`removedChildren`).
  bool newPath = false;
  std::string trackType = "Track";  // the track's component type (an Aqueduct is a track too)
  float spacing = 0.25f;
  float roadWidth = 0.3f;
  std::vector<std::string> removedChildren;
};

// The steps to an object's entry in a scene file, from its path in the scene; nothing when the
// file does not write that object itself (it comes from a template).
std::optional<std::vector<JsonStep>> FindObjectEntry(const engine::Json& scene, const std::string& objectPath);

// The scene text with every edit written in; nothing, with the reason, when an object cannot be
// found in the file or the result would not read back.
std::optional<std::string> PatchSceneText(const std::string& text, const std::vector<TrackEdit>& edits,
                                          std::string* error);

}  // namespace app
