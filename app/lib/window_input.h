#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace app {

// One touch on the screen.
struct Finger {
  int id = 0;             // the lowest number not held by another finger, as phones number them
  engine::Vec2 position;  // display-list pixels
  bool down = false;      // touched this frame
  bool up = false;        // lifted this frame (listed this once more, then dropped)
};

// One input event in the order it happened, shaped for engine::InputState's Feed calls.
struct InputSample {
  enum class Kind { MouseMove, MouseButton, Touch, Scroll, Text, Key };
  Kind kind = Kind::MouseMove;
  engine::Vec2 position;  // MouseMove, MouseButton, Touch: display-list pixels; Scroll: the delta
  int code = 0;           // MouseButton: 0 primary, 1 secondary, 2 middle; Touch: the finger's id
  bool down = false;      // MouseButton, Key
  engine::TouchPhase phase = engine::TouchPhase::Began;  // Touch
  engine::KeyCode key = engine::KeyCode::Escape;         // Key
  std::string text;                                      // Text (UTF-8)
};

// A key pressed (not a repeat), for tools that take letters with modifiers. `sym` is the
// desktop's key code (SDL's SDLK_ values).
struct KeyPress {
  std::int32_t sym = 0;
  bool ctrl = false, shift = false;
};

// What happened in the window since the last poll. Positions are in the display list's logical
// pixels, the letterbox undone. The pointer summary follows the mouse and, as the system turns
// touches into mouse events, the first finger; `samples` leave those copies out, since the engine
// makes its pointer from touches itself.
struct WindowInput {
  bool quitRequested = false;  // the window was closed or Ctrl+Q pressed
  bool backRequested = false;  // Escape went down: the game's "back" (pause, or leave)
  bool resized = false;
  bool focusLost = false, focusGained = false;
  bool minimized = false, restored = false;
  engine::Vec2 pointer;
  bool pointerDown = false;  // the primary button went down this frame
  bool pointerHeld = false;  // the primary button is down now
  bool pointerUp = false;    // the primary button went up this frame
  engine::Vec2 wheel;        // scroll this frame; y > 0 is away from the user
  std::vector<Finger> fingers;
  std::vector<InputSample> samples;
  std::vector<KeyPress> keyPresses;
  bool shiftHeld = false, ctrlHeld = false;  // the modifiers as the poll ends
};

// Hands a frame's input to the engine's input state, in the order it happened.
void FeedWindowInput(const WindowInput& input);

}  // namespace app
