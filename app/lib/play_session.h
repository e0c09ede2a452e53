#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/lib/app_pause.h"
#include "app/lib/game_setup.h"
#include "app/lib/window_input.h"
#include "engine/core/runtime.h"
#include "engine/render/display_list.h"

namespace app {

// The first scene of a normal start: the logo, which holds the SDK's start-up object.
inline constexpr const char* kStartScene = "Logo";

// One run of the game as a player sees it: the runtime, the first scene, and a frame step that
// takes the frame's input and leaves the frame's picture. The desktop window and the web page
// both drive it; they only bring their own drawing, input, sound and clock.
class PlaySession {
 public:
  // Loads `scene` (a name or a file); false with *error when it cannot be loaded.
  bool Start(const DataFolders& data, const std::string& scene, std::uint64_t seed, std::string* error);

  // Runs one frame of `seconds` (clamped to a quarter of a second), as `steps` engine ticks of
  // that length (more than one plays the game faster, for tests). False when the player left the
  // game: Escape with nothing on screen to close.
  bool Frame(const WindowInput& input, float seconds, int steps = 1);
  const engine::DisplayList& list() const { return list_; }

  // The app is going away: tells the scene and saves.
  void Quit();

 private:
  std::unique_ptr<engine::Runtime> runtime_;
  AppPause pause_;
  engine::DisplayList list_;
};

}  // namespace app
