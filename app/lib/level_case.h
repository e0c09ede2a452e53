#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/lib/sim_runner.h"

namespace app {

// A scripted level case folder: case.json says what to run, expected.json what it must print.
//   {"scene": "Demo", "seed": 1, "seconds": 2, "script": "script.json", "dump": ["Demo/Counter"]}
// "scene" names a scene in data/scenes or a file in the folder; "script" is a file in the folder;
// "saved" (optional) gives the saved-data keys the run starts with: {"Level1Stars": 3}.
std::optional<SimSettings> LoadLevelCase(const std::filesystem::path& folder, std::string* error);

}  // namespace app
