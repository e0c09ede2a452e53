#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/serial/scene_model.h"

namespace app {

// Timed pointer actions for headless runs: the same input path a player's mouse takes.
//   {"actions": [{"at": 0.5, "do": "down", "object": "Level/Stations/A"},
//                {"at": 0.9, "do": "move", "world": [3, 1]},
//                {"at": 1.0, "do": "up", "screen": [640, 360]},
//                {"at": 2.0, "do": "click", "object": "Canvas/BuyButton"}]}
//                {"at": 3.0, "do": "type", "text": "help\n"}]}   (a final "\n" presses Return)
struct ScriptAction {
  enum class Kind { Down, Move, Up, Click, Type };
  enum class Space { Object, World, Screen };
  double at = 0;
  Kind kind = Kind::Down;
  Space space = Space::Screen;
  std::string object;
  engine::Vec2 point;
  std::string text;  // Type
};

struct InputScript {
  std::vector<ScriptAction> actions;  // sorted by time, stable
};

// A script action's "world": [x, y] or "screen": [x, y] point, shared by the play and edit scripts.
// Absent when the action names neither; Malformed (with *why) when the one it names is not a pair of
// numbers.
enum class ScriptPointRead { Absent, Read, Malformed };
ScriptPointRead ReadScriptPoint(const engine::Json& action, bool& inWorld, engine::Vec2& point, std::string* why);

// Reads a script file; on failure returns nothing and sets `error` (file, action index, reason).
std::optional<InputScript> LoadInputScript(const std::string& path, std::string* error);
std::optional<InputScript> ParseInputScript(const std::string& text, const std::string& source, std::string* error);

// Plays a script into the pointer: call Advance before each frame with the frame's start time.
class ScriptPlayer {
 public:
  // Where an action points on screen; nothing when its object cannot be found.
  using Locator = std::function<std::optional<engine::Vec2>(const ScriptAction&)>;
  // The pointer as the frame should see it.
  using Feed = std::function<void(engine::Vec2 screen, bool down)>;
  // Something worth reporting (an action that could not be aimed).
  using Report = std::function<void(const ScriptAction&, const std::string& message)>;
  // Typed text, as a keyboard gives it (a final "\n" is the Return key).
  using Keyboard = std::function<void(const std::string& text)>;

  ScriptPlayer(InputScript script, Locator locator, Feed feed, Report report, Keyboard keyboard = nullptr);
  void Advance(double now);
  bool finished() const { return next_ >= script_.actions.size() && !releasePending_; }

 private:
  InputScript script_;
  Locator locator_;
  Feed feed_;
  Report report_;
  Keyboard keyboard_;
  std::size_t next_ = 0;
  engine::Vec2 pointer_;
  bool down_ = false;
  bool releasePending_ = false;
};

}  // namespace app
