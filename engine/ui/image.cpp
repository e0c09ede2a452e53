/*
 * Turns an image's settings into one draw command: the rectangle is optionally shrunk to the art's
 * proportions, mapped to the screen, then given its sprite, faded colour and fill. The aspect
 * source is shared by all images and empty until the program sets it.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

Image::SpriteAspect& AspectSource() {
  static Image::SpriteAspect source;
  return source;
}

float Clamp01(float v) { return v >= 0 ? std::min(v, 1.f) : 0.f; }  // NaN reads as empty

DrawCommand::Fill ToCommandFill(FillMethod m) {
  switch (m) {
    case FillMethod::None:
      return DrawCommand::Fill::None;
    case FillMethod::Horizontal:
      return DrawCommand::Fill::Horizontal;
    case FillMethod::Vertical:
      return DrawCommand::Fill::Vertical;
    case FillMethod::Radial360:
      return DrawCommand::Fill::Radial360;
  }
  return DrawCommand::Fill::None;
}

// The largest rectangle of the art's proportions centred in r.
Rect Fit(Rect r, float aspect) {
  // An unknown aspect (0) or an empty rectangle passes through unchanged, which also avoids
  // dividing by zero below.
  if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
  const Vec2 c = r.center();
  float w = r.width, h = r.height;
  // A 200 x 100 rectangle with aspect 1 is too wide, so it becomes 100 x 100, moved in by 50 on
  // each side.
  if (w / h > aspect)
    w = h * aspect;
  else
    h = w / aspect;
  return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace

void Image::Fields(FieldVisitor& v) {
  RB_FIELD(v, sprite);
  RB_FIELD(v, color);
  RB_FIELD(v, fillMethod);
  v.Field("fillAmount", fillAmount_);
  RB_FIELD(v, preserveAspect);
  RB_FIELD(v, raycastTarget);
}

// Clamped on reading too, since Fields exposes the raw value without going through SetFillAmount.
float Image::fillAmount() const { return Clamp01(fillAmount_); }

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

void Image::SetSpriteAspectSource(SpriteAspect source) { AspectSource() = std::move(source); }

void Image::AppendCommands(const DrawContext& context, DisplayList& out) const {
  Rect r = context.rect;
  if (preserveAspect && !sprite.empty() && AspectSource()) r = Fit(r, AspectSource()(sprite));
  DrawCommand cmd = QuadCommand(context, r);
  cmd.kind = sprite.empty() ? DrawCommand::Kind::Rect : DrawCommand::Kind::Sprite;
  cmd.sprite = sprite;
  cmd.color = color;
  cmd.color.a *= context.alpha;
  cmd.fill = ToCommandFill(fillMethod);
  cmd.fillAmount = fillMethod == FillMethod::None ? 1.f : fillAmount();
  out.commands.push_back(std::move(cmd));
}

}  // namespace engine
