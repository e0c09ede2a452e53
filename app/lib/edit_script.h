#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/lib/edit_session.h"

namespace app {

// Editor input for headless runs, one action a frame, in order:
//   {"actions": [{"do": "down", "handle": {"track": "Level/Tracks/HomeHill", "point": 3}},
//                {"do": "move", "world": [0.6, 1.8]},
//                {"do": "up", "world": [0.6, 1.8]},
//                {"do": "click", "world": [5, 0], "shift": true},
//                {"do": "key", "key": "s", "ctrl": true}]}
// A pointer action aims at a world point, a screen pixel or a path point of a track; "button":
// "right", "shift" and "ctrl" give its button and modifiers.
struct EditAction {
  enum class Space { World, Screen, Handle };
  EditInput input;
  bool click = false;  // a press and its release
  Space space = Space::Screen;
  engine::Vec2 point;
  std::string track;
  int handle = -1;
};

std::optional<std::vector<EditAction>> ParseEditScript(const std::string& text, const std::string& source,
                                                       std::string* error);
std::optional<std::vector<EditAction>> LoadEditScript(const std::string& path, std::string* error);

}  // namespace app
