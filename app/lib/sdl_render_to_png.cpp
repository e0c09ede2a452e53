/*
 * Renders a display list off screen by pointing an SdlCanvas at a software renderer whose target
 * is a memory surface, then saves that surface as a PNG. Surface and output share the list's size,
 * so the letterbox has scale 1 and no bars.
 */
#include "app/lib/sdl_render_to_png.h"

#include <SDL_image.h>

#include "engine/core/error.h"

namespace app {
namespace {

// SDL_image reports through SDL's error string too, so this also serves the PNG step.
bool Fail(std::string* error, const std::string& what) {
  engine::SetError(error, what + ": " + SDL_GetError());
  return false;
}

}  // namespace

bool RenderToPng(const engine::DisplayList& list, const std::string& pngPath, const CanvasOptions& options,
                 std::string* error) {
  if (list.width <= 0 || list.height <= 0) {
    engine::SetError(
        error, "display list has no area (" + std::to_string(list.width) + "x" + std::to_string(list.height) + ")");
    return false;
  }
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, list.width, list.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface)
    return Fail(error, "cannot make a " + std::to_string(list.width) + "x" + std::to_string(list.height) + " surface");
  {
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) return Fail(error, "cannot make a software renderer");
    // The canvas owns textures of this renderer, so it goes first.
    SdlCanvas canvas(renderer.get(), options);
    canvas.Draw(list);
    // SDL may queue draw calls; flushing puts them into the surface before it is saved.
    SDL_RenderFlush(renderer.get());
  }
  if (IMG_SavePNG(surface.get(), pngPath.c_str()) != 0) return Fail(error, "cannot write " + pngPath);
  return true;
}

// Leaves the font at its default path.
bool RenderToPng(const engine::DisplayList& list, const std::string& pngPath, const std::string& artDir,
                 std::string* error) {
  CanvasOptions options;
  options.artDir = artDir;
  return RenderToPng(list, pngPath, options, error);
}

}  // namespace app
