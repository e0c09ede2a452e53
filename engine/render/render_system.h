#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/display_list.h"
#include "engine/render/renderer.h"

namespace engine {

class Camera;

// The runtime's list of live renderers, which it draws as the world part of the display list.
// Renderers join the list in OnEnable and leave it in OnDisable, so a frame never searches the
// scene.
class RenderSystem : public RuntimeSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  // The current runtime's render system, created on first use.
  static RenderSystem& Current();
  // The current runtime's render system if one exists. Safe from inside a stage hook, where
  // creating a system is not.
  static RenderSystem* Find();

  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  std::size_t rendererCount() const { return renderers_.size(); }

  // Appends the world's renderers as seen through `camera` at width x height pixels, back to
  // front: sorting layer, then sorting order, then depth (larger z first), then hierarchy order.
  void DrawWorld(const Camera& camera, int width, int height, DrawCommandSink& sink);

 private:
  // The drawing order of drawOrder_[index], packed so that sorting compares two integers.
  struct SortKey {
    std::uint64_t major;  // layer, then order
    std::uint64_t minor;  // depth (farther first), then hierarchy rank
    std::uint32_t index;

    static std::uint64_t Major(int layer, std::int32_t order);
    static std::uint64_t Minor(float z, int rank);
  };

  void RefreshHierarchyRanks();

  // Sorts keys_, whose first `settled` keys come in last frame's order.
  void SortKeys(std::size_t settled);

  std::vector<Renderer*> renderers_;
  // The renderers in last frame's drawing order (null where one left). Drawing orders change
  // little between frames, so sorting from it moves few keys.
  std::vector<Renderer*> drawOrder_;
  std::vector<Renderer*> joined_;  // renderers added since, sorted apart and merged in
  std::vector<Renderer*> sorted_;  // where this frame's order is written, kept for its storage
  // This frame's renderers that can show, their poses (read once per frame) and sort keys, which
  // index both; and those that cannot.
  std::vector<Renderer*> shown_, hidden_;
  std::vector<WorldPose> poses_;
  std::vector<SortKey> keys_;
  std::uint64_t rankedGeneration_ = 0;  // the runtime's order generation the ranks were taken from
  bool ranksStale_ = true;
};

// The frame's display list: the world through `camera` (nothing of it when the camera is null),
// then what the DisplayListContributors append. The second form reuses the storage of a list
// kept from the previous frame; prefer it in a frame loop.
DisplayList BuildDisplayList(const Camera* camera, int width, int height);
void BuildDisplayList(const Camera* camera, int width, int height, DisplayList& out);

}  // namespace engine
