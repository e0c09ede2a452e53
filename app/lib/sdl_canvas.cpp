/*
 * Turns a display list into SDL draw calls, in list order, so later commands cover earlier ones.
 * Draw first works out the letterbox for the current output size, and everything after it maps
 * logical positions through that. Quads and polylines are built in the shared mesh_, which each
 * drawing method clears, fills and passes to Submit before the next one reuses it; text goes to
 * its own painter. A sprite that cannot be loaded is drawn as a marked box rather than left out.
 */
#include "app/lib/sdl_canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {
namespace {

using Kind = engine::DrawCommand::Kind;

const SDL_Color kMissingColor{255, 0, 255, 255};

// A broken number upstream must not reach the rasteriser.
bool IsFinite(const engine::DrawCommand& c) {
  return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.w) && std::isfinite(c.h) &&
         std::isfinite(c.rotation);
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const CanvasOptions& options)
    : renderer_(renderer), sprites_(renderer, options.artDir), text_(renderer, options.fontPath) {}

void SdlCanvas::Draw(const engine::DisplayList& list) {
  int outputWidth = 0, outputHeight = 0;
  // Asked for on every draw, so a resized window is picked up without being told.
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  letterbox_ = Letterbox::Fit(list.width, list.height, outputWidth, outputHeight);

  SDL_RenderSetClipRect(renderer_, nullptr);
  // Without blending, the clear and the fill replace old pixels even if the clear colour is
  // translucent.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);

  const engine::Vec2 topLeft = letterbox_.ToOutput({0, 0});
  const engine::Vec2 bottomRight =
      letterbox_.ToOutput({static_cast<float>(list.width), static_cast<float>(list.height)});
  // A 100x100 list in a 250x200 output has scale 2 and offset 25, giving an area at (25, 0) of
  // 200x200.
  const SDL_Rect area{static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
                      static_cast<int>(std::lround(bottomRight.x - topLeft.x)),
                      static_cast<int>(std::lround(bottomRight.y - topLeft.y))};
  const SDL_Color clear = ToSdlColor(list.clear);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderFillRect(renderer_, &area);
  // Nothing spills into the bars.
  SDL_RenderSetClipRect(renderer_, &area);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  for (const engine::DrawCommand& command : list.commands) {
    switch (command.kind) {
      case Kind::Sprite:
      case Kind::Rect:
        DrawQuad(command);
        break;
      case Kind::Text:
        text_.Draw(command, letterbox_);
        break;
      case Kind::Polyline:
        DrawPolyline(command);
        break;
    }
  }
  // The clip belongs to the renderer, so leaving it set would confine whatever is drawn there
  // next.
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlCanvas::DrawQuad(const engine::DrawCommand& command) {
  // A negative width or height mirrors the quad (the texture runs the other way), as flipX does.
  if (command.w == 0 || command.h == 0 || !(command.color.a > 0) || !IsFinite(command)) return;
  // Two mirrorings cancel out: a negative width with flipX gives a positive one. A final width of
  // -40 makes a rectangle starting at x = 20 and running left, so the texture's left edge lands on
  // the right.
  const float width = command.w * letterbox_.scale * (command.flipX ? -1.f : 1.f);
  const float height = command.h * letterbox_.scale;
  const QuadFrame frame(letterbox_.ToOutput({command.x, command.y}), command.rotation);
  const LocalRect rect = LocalRect::Centered(width, height);

  SDL_Texture* texture = nullptr;
  if (command.kind == Kind::Sprite) {
    // Mirroring does not affect which raster is needed, so the cache is asked with plain sizes.
    texture = sprites_.Get(command.sprite, std::fabs(width), std::fabs(height));
    if (!texture) {
      DrawMissingSprite(frame, LocalRect::Centered(std::fabs(width), std::fabs(height)));
      return;
    }
  }
  mesh_.Clear();
  // A fill that shows nothing yields an empty shape, the mesh stays empty and Submit skips it. For
  // a Rect the texture stays null and the quad takes the flat colour.
  AddQuadShape(mesh_, frame, rect, FillShape(command.fill, command.fillAmount), ToSdlColor(command.color));
  Submit(texture);
}

// Points that are not finite are dropped and their neighbours joined directly. A zero, negative or
// NaN thickness adds nothing to the mesh.
void SdlCanvas::DrawPolyline(const engine::DrawCommand& command) {
  if (!(command.color.a > 0)) return;
  std::vector<engine::Vec2> points;
  points.reserve(command.points.size());
  for (engine::Vec2 p : command.points)
    if (std::isfinite(p.x) && std::isfinite(p.y)) points.push_back(letterbox_.ToOutput(p));
  mesh_.Clear();
  AddPolyline(mesh_, points, command.thickness * letterbox_.scale, ToSdlColor(command.color));
  Submit(nullptr);
}

void SdlCanvas::DrawMissingSprite(const QuadFrame& frame, LocalRect rect) {
  mesh_.Clear();
  SDL_Color faint = kMissingColor;
  faint.a = 64;
  AddQuadShape(mesh_, frame, rect, FillShape(engine::DrawCommand::Fill::None, 1), faint);
  const float inset = std::min({2.f, rect.w / 2, rect.h / 2});
  const std::vector<engine::Vec2> corners{
      frame.ToOutput({rect.x + inset, rect.y + inset}),
      frame.ToOutput({rect.x + rect.w - inset, rect.y + inset}),
      frame.ToOutput({rect.x + rect.w - inset, rect.y + rect.h - inset}),
      frame.ToOutput({rect.x + inset, rect.y + rect.h - inset}),
  };
  AddPolyline(mesh_, corners, inset * 2, kMissingColor, /*closed=*/true);
  Submit(nullptr);
}

void SdlCanvas::Submit(SDL_Texture* texture) {
  if (mesh_.Empty()) return;
  SDL_RenderGeometry(renderer_, texture, mesh_.vertices.data(), static_cast<int>(mesh_.vertices.size()),
                     mesh_.indices.data(), static_cast<int>(mesh_.indices.size()));
}

}  // namespace app
