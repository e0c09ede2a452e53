#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

// A picture from data/art, centred on its object. `size` is in world units before the object's
// scale; art is authored to fill a 1 x 1 square unless the object says otherwise.
class SpriteRenderer : public Renderer {
  RB_COMPONENT(SpriteRenderer)

 public:
  std::string sprite;  // art name such as "stations/basic"; empty draws nothing
  Color color;
  // sortingLayerName and sortingOrder come from Renderer.
  bool flipX = false;
  Vec2 size{1, 1};

  void Fields(FieldVisitor& v) override;
  void Draw(const RenderContext& context, DrawCommandSink& sink) const override;
  bool Shows(const RenderContext& context) const override;

 private:
  // The picture's centre and size on the screen, in pixels.
  struct Placement {
    Vec3 centre;
    float width, height;
  };
  Placement PlaceOn(const RenderContext& context) const;
  static bool Visible(const RenderContext& context, const Placement& p);
};

}  // namespace engine
