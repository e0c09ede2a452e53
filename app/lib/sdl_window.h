#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/sdl_canvas.h"
#include "app/lib/sdl_handles.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/render/display_list.h"

namespace app {

struct WindowOptions {
  std::string title = "Railbuddies";
  int width = 1280, height = 720;
  CanvasOptions canvas;
};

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

// A key pressed (not a repeat), for tools that take letters with modifiers.
struct KeyPress {
  SDL_Keycode sym = 0;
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

// A resizable desktop window that shows display lists.
class SdlWindow {
 public:
  // Whether a window could be opened here: a display is named and the video system starts.
  static bool DisplayAvailable();
  // Null with the reason in `error` when no window can be opened.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string* error);

  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Takes every pending event. Positions use the logical size of the last presented list.
  const WindowInput& PollInput();
  void Present(const engine::DisplayList& list);

  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }

 private:
  SdlWindow() = default;
  engine::Vec2 WindowToLogical(float x, float y) const;
  void OnMouseButton(const SDL_MouseButtonEvent& event);
  void OnFinger(const SDL_TouchFingerEvent& event);
  void OnKey(const SDL_KeyboardEvent& event);
  void Add(InputSample sample) { input_.samples.push_back(std::move(sample)); }

  struct HeldFinger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    int id;
  };

  WindowPtr window_;
  RendererPtr renderer_;
  std::unique_ptr<SdlCanvas> canvas_;
  int logicalWidth_ = 1280, logicalHeight_ = 720;
  bool buttonHeld_ = false;
  std::vector<HeldFinger> held_;
  WindowInput input_;
};

}  // namespace app
