#pragma once

#include <string>

#include "app/lib/sdl_font_library.h"
#include "app/lib/sdl_geometry.h"
#include "app/lib/sdl_letterbox.h"
#include "app/lib/sdl_sprite_cache.h"
#include "app/lib/sdl_text_painter.h"
#include "engine/render/display_list.h"

namespace app {

struct CanvasOptions {
  std::string artDir;
  std::string fontPath = DefaultFontPath();
};

// Draws display lists into one SDL renderer (a window's or a surface's), scaling the list's
// logical size to the renderer's output, letterboxed. Holds that renderer's textures, so it must
// be destroyed before the renderer.
class SdlCanvas {
 public:
  SdlCanvas(SDL_Renderer* renderer, const CanvasOptions& options);

  // Clears the whole output (black bars), fills the list's area with its clear colour and draws
  // its commands in order. Does not present.
  void Draw(const engine::DisplayList& list);

  // Where the last drawn list sat in the output.
  const Letterbox& letterbox() const { return letterbox_; }

 private:
  void DrawQuad(const engine::DrawCommand& command);
  void DrawPolyline(const engine::DrawCommand& command);
  void DrawMissingSprite(const QuadFrame& frame, LocalRect rect);
  void Submit(SDL_Texture* texture);

  SDL_Renderer* renderer_;
  SpriteCache sprites_;
  TextPainter text_;
  Letterbox letterbox_;
  Mesh mesh_;
};

}  // namespace app
