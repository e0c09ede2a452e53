#include "engine/ui/graphic.h"

#include <cmath>
#include <numbers>

namespace engine {

void Graphic::Awake() { RequireRectTransform(*this); }

DrawCommand QuadCommand(const DrawContext& context, Rect rect) {
  const Affine2& m = context.toScreen;
  DrawCommand cmd;
  const Vec2 centre = m.Apply(rect.center());
  cmd.x = centre.x;
  cmd.y = centre.y;
  cmd.w = rect.width * m.ApplyVector({1, 0}).Length();
  cmd.h = rect.height * m.ApplyVector({0, 1}).Length();
  // Screen y points down, so the angle of the element's x axis there is a clockwise turn.
  cmd.rotation = std::atan2(m.b, m.a) * 180.f / std::numbers::pi_v<float>;
  if (std::abs(cmd.rotation) < 1e-4f) cmd.rotation = 0;
  return cmd;
}

}  // namespace engine
