#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/display_list.h"
#include "engine/render/sorting_layer.h"

namespace engine {

class RenderSystem;
class Transform;

// An object's place in the world, read once per frame: world position, rotation about z
// (degrees, counter-clockwise) and lossy scale. Local points are placed by scaling, then
// turning, then moving, which is exact for the uniformly scaled trees a 2D scene is made of.
struct WorldPose {
  Vec3 position;
  float rotation = 0;
  Vec3 scale{1, 1, 1};

  // `pass` as for Transform::world.
  static WorldPose Of(const Transform& transform, std::uint64_t pass);
  Vec3 Apply(Vec2 local) const;
};

// Appends commands to a list, reusing the strings and point buffers of the commands the list
// held on the previous frame, so that a steady frame allocates nothing.
class DrawCommandSink {
 public:
  explicit DrawCommandSink(std::vector<DrawCommand>& commands) : commands_(commands) {}
  // A command with every field at its default.
  DrawCommand& Add();
  // Takes back the command last added (one that turned out to be off-screen).
  void DropLast() {
    if (used_ > 0) --used_;
  }
  // Drops the commands left over from the previous frame.
  void Finish() { commands_.resize(used_); }

 private:
  std::vector<DrawCommand>& commands_;
  std::size_t used_ = 0;
};

// What one renderer needs to draw itself this frame.
struct RenderContext {
  const ScreenProjection& projection;
  WorldPose pose;
  float width = 0, height = 0;  // the frame, in pixels

  // A local point of the renderer's object, in screen pixels.
  Vec2 ToScreen(Vec2 local) const;
  // World units at the object's scale (the mean of x and y), in pixels.
  float ToPixels(float units) const;
  // Whether a disc of this radius (pixels) around a screen point touches the frame.
  bool Visible(Vec2 centre, float radius) const;
};

// Base of everything drawn in the world. A renderer is data: while it is enabled on an active
// object it is listed with the runtime's RenderSystem, which sorts the listed renderers by layer,
// order, depth and hierarchy and asks each for its commands.
class Renderer : public Component {
 public:
  std::string sortingLayerName = std::string(SortingLayer::kDefault);
  std::int32_t sortingOrder = 0;

  ~Renderer() override;
  void OnEnable() final;
  void OnDisable() final;

  // Appends this renderer's commands for one frame.
  virtual void Draw(const RenderContext& context, DrawCommandSink& sink) const = 0;
  // False when Draw would add nothing this frame (off the screen, say), which keeps the renderer
  // out of the frame's sort. When unsure, true.
  virtual bool Shows(const RenderContext& /*context*/) const { return true; }

 protected:
  // Subclasses list the two sorting fields where their own field order puts them.
  void SortingFields(FieldVisitor& v);
  // Called after the renderer is listed and before it is taken off the list.
  virtual void RendererEnabled() {}
  virtual void RendererDisabled() {}

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;
  int listIndex_ = -1;
  int drawSlot_ = -1;  // place in the render system's drawing order of the last frame
  int hierarchyRank_ = -1;
};

}  // namespace engine
