#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/sdl_canvas.h"
#include "app/lib/sdl_handles.h"
#include "app/lib/window_input.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/render/display_list.h"

namespace app {

struct WindowOptions {
  std::string title = "Railbuddies";
  int width = 1280, height = 720;
  CanvasOptions canvas;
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
