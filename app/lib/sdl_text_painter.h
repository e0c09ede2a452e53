#pragma once

#include <string>

#include "app/lib/sdl_font_library.h"
#include "app/lib/sdl_geometry.h"
#include "app/lib/sdl_handles.h"
#include "app/lib/sdl_letterbox.h"
#include "app/lib/sdl_texture_cache.h"
#include "engine/render/display_list.h"

namespace app {

// Draws Text commands for one renderer. Runs are rendered once in white and tinted when drawn, so
// the cache holds one texture per string, size and outline whatever its colour.
class TextPainter {
 public:
  TextPainter(SDL_Renderer* renderer, const std::string& fontPath);

  // Lines are stacked and centred vertically on the command's box; each line is aligned left,
  // centre or right inside the box's width. The box turns with the command's rotation.
  void Draw(const engine::DrawCommand& command, const Letterbox& letterbox);

 private:
  struct Face {
    TTF_Font* font = nullptr;
    int pixels = 0;
    int outline = 0;
  };
  const TextureCache::Entry* Run(const Face& face, const std::string& text);
  void DrawRun(const Face& face, const QuadFrame& frame, engine::Vec2 topLeft, const std::string& text,
               engine::Color color);

  SDL_Renderer* renderer_;
  FontLibrary fonts_;
  TextureCache runs_;
  Mesh mesh_;
};

}  // namespace app
