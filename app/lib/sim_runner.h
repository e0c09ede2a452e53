#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/game_setup.h"
#include "app/lib/input_script.h"
#include "app/lib/run_store.h"
#include "engine/core/game_object.h"

namespace app {

// A headless, deterministic run of one scene: fixed frame time, seeded random numbers, an optional
// input script, and at the end the chosen objects' fields as JSON.
struct SimSettings {
  std::string scene;  // name in data/scenes or a file path
  std::uint64_t seed = 1;
  float fps = 60;
  float seconds = 2;
  std::string script;             // input script file, or empty
  std::vector<std::string> dump;  // "path" or "path:ComponentType"
  // Saved-data keys the run starts with (a player's progress), integers or strings.
  nlohmann::ordered_json saved = nlohmann::ordered_json::object();
  // A configuration file the SDK takes as the app's packed copy, or empty for the shipped one.
  std::string config;
};

class SimRunner {
 public:
  SimRunner(SimSettings settings, DataFolders data) : settings_(std::move(settings)), data_(std::move(data)) {}

  // Runs the scene; on a failure before the run could start returns false with the reason.
  bool Run(nlohmann::ordered_json& result, std::string* error);
  // Runs for the settings' time and leaves the runtime (and its scene) for the caller: used by
  // `render` to draw the final frame. The callback runs inside the live runtime.
  bool RunAndThen(const std::function<bool(std::string* error)>& atTheEnd, std::string* error);
  // Errors the scene logged while loading or setting up in its first frame: a scene that loads
  // but is not sound (a missing manager, a kind outside the catalogue).
  const std::vector<std::string>& setupErrors() const { return setupErrors_; }

 private:
  nlohmann::ordered_json DumpTargets() const;
  // How the round ended (or that it is still running) and the saved-data keys it wrote.
  nlohmann::ordered_json RoundResult();
  SimSettings settings_;
  DataFolders data_;
  RunStore store_;
  nlohmann::ordered_json events_ = nlohmann::ordered_json::array();
  std::int64_t frames_ = 0;
  bool startingStore_ = false;
  std::vector<std::string> setupErrors_;
};

// Finds an object by path ("Root/Child"), inactive ones included; null when there is none.
class GameObjectLookup {
 public:
  static engine::GameObject* ByPath(const std::string& path);
  // Where the pointer must go to touch the object: an interface element's centre, or its world
  // position through the main camera.
  static std::optional<engine::Vec2> ScreenPointOf(engine::GameObject& object);
  // "path" dumps the object, "path:Type" its first component of that type; null when not found.
  static nlohmann::ordered_json Dump(const std::string& target);
};

}  // namespace app
