#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_snapshot.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
inline constexpr std::array<std::string_view, 2> kRenderModeNames{"ScreenSpaceOverlay", "WorldSpace"};
inline std::span<const std::string_view> EnumNames(RenderMode) { return kRenderModeNames; }

// The root of an interface tree. An overlay canvas covers the screen: its layout is made for the
// 1280 x 720 reference and scaled by the smaller of the two axis ratios, so the reference area
// always fits and the longer side gains room. A world-space canvas (a station's signs) is a
// rectangle of its own size in its Transform's space, seen through the main camera.
// World-space canvases draw over the world, overlay canvases over them; within each kind the
// lower sortingOrder draws first, then hierarchy order. A canvas inside another one draws as part
// of it unless it overrides the sorting.
class Camera;

class Canvas : public Component {
  RB_COMPONENT(Canvas)

 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  std::int32_t sortingOrder = 0;
  bool overrideSorting = false;

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  // The nearest canvas above this one, or null; kept until the hierarchy changes.
  Canvas* parentCanvas() const { return surroundings().parentCanvas; }
  // The rectangle of the object this canvas sits on, or null; kept until the hierarchy changes.
  const RectTransform* parentRect() const { return surroundings().parentRect; }
  // GroupStateOf this canvas's object, from the groups found on it and above it, which are
  // kept until the hierarchy changes.
  GroupState groupState() const;
  bool isRootCanvas() const { return parentCanvas() == nullptr; }
  Canvas* rootCanvas() const;
  // Overlay: screen pixels per interface unit. World space: 1.
  float scaleFactor() const;
  // The sorting order this canvas draws with (its own, or its enclosing canvas's).
  int effectiveSortingOrder() const;
  // From the root canvas's own space to screen pixels; a world-space canvas is seen through the
  // camera (the main one unless given) and has no mapping without one.
  std::optional<Affine2> CanvasToScreen() const;
  std::optional<Affine2> CanvasToScreen(const Camera* camera) const;

  // Lays out every canvas now (rectangles, layout groups, scroll clamps), for code that reads
  // sizes right after changing them.
  static void ForceUpdateCanvases();

  // Kept by the layout pass for a root canvas: what its tree read after the last layout.
  LayoutSnapshot layoutSnapshot;

 private:
  // What the canvas finds above itself, looked up again when the hierarchy changes: the
  // interface passes ask for it about every canvas every frame.
  struct Surroundings {
    std::uint64_t version = 0;  // the runtime's hierarchy version it was found at
    Canvas* parentCanvas = nullptr;
    const RectTransform* parentRect = nullptr;
    std::vector<const CanvasGroup*> groups;  // on this object and above, root first
  };
  const Surroundings& surroundings() const {
    const std::uint64_t version = Runtime::HasCurrent() ? Runtime::Current().hierarchyVersion() : 0;
    return version != 0 && version == surroundings_.version ? surroundings_ : FindSurroundings(version);
  }
  const Surroundings& FindSurroundings(std::uint64_t version) const;
  mutable Surroundings surroundings_;
};

}  // namespace engine
