#pragma once

#include <filesystem>
#include <string>

namespace app {

// Where the game's data lives: scenes, templates, art and sounds.
struct DataFolders {
  std::filesystem::path root;
  std::filesystem::path scenes() const { return root / "scenes"; }
  std::filesystem::path templates() const { return root / "templates"; }
  std::filesystem::path art() const { return root / "art"; }
  std::filesystem::path audio() const { return root / "audio"; }
};

// --data DIR, else $RB_DATA_DIR, else the source tree's data folder, else ./data.
DataFolders ResolveDataFolders(const std::string& override);

// Registers every component type of the engine and the game; safe to call more than once.
void RegisterAllComponents();

// Readies the current runtime for the game: the scene loader and the clip table.
void PrepareRuntime(const DataFolders& data);

// Starts the saved-data store and the web-analytics queue when nothing has started them yet,
// so that levels can save and report before the SDK start-up scene exists.
void StartSavedData();

// The SDK's start-up object for a run that starts in a scene other than the first one.
bool StartSdk(std::string* error);

// A scene argument is a file when it names an existing file or ends in .json; otherwise a name.
bool LoadSceneArgument(const std::string& scene, std::string* error);
// The file a scene argument loads from: the file itself, or <scenes>/<name>.json.
std::string SceneFilePath(const std::string& scene, const DataFolders& data);
// Before anything is set up: false, with the scenes there are, when a scene name has no file.
bool SceneArgumentExists(const std::string& scene, const DataFolders& data, std::string* error);

}  // namespace app
