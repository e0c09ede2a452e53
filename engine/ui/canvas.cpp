/*
 * Works out where a canvas lands on screen and in what order it draws, by climbing to the root and
 * using that root's mode, scale and pivot. The climb goes through parentCanvas(), which caches its
 * answer against the runtime's hierarchy version. Awake also hooks the interface into drawing and
 * pointer events.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <array>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/input/event_system.h"
#include "engine/render/camera.h"
#include "engine/ui/interface.h"

namespace engine {
namespace {

Canvas* ParentCanvas(const Canvas& c) { return c.parentCanvas(); }

Vec2 XY(Vec3 v) { return {v.x, v.y}; }

}  // namespace

void Canvas::Fields(FieldVisitor& v) {
  RB_FIELD(v, renderMode);
  RB_FIELD(v, sortingOrder);
  RB_FIELD(v, overrideSorting);
}

void Canvas::Awake() {
  RequireRectTransform(*this).Apply();
  DrawInterfaceWithDisplayList();
  EventSystem& events = EventSystem::current();
  // A raycaster installed earlier stays in place.
  if (!events.HasInterfaceRaycaster()) events.SetInterfaceRaycaster(RaycastInterface);
}

Canvas* Canvas::parentCanvas() const {
  const std::uint64_t version = Runtime::HasCurrent() ? Runtime::Current().hierarchyVersion() : 0;
  // Version 0 means no runtime, hence nothing to tell when the cache goes stale, so the walk is
  // repeated. A null result is cached as well: the version decides, not the pointer.
  if (version != 0 && version == parentVersion_) return parentCanvas_;
  parentCanvas_ = nullptr;
  for (const Transform* t = transform().parent(); t && !parentCanvas_; t = t->parent())
    parentCanvas_ = t->gameObject()->GetComponent<Canvas>();
  parentVersion_ = version;
  return parentCanvas_;
}

bool Canvas::isRootCanvas() const { return ParentCanvas(*this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  while (Canvas* up = ParentCanvas(*root)) root = up;
  return root;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::WorldSpace) return 1;
  const float s = std::min(static_cast<float>(Screen::width) / Screen::kReferenceWidth,
                           static_cast<float>(Screen::height) / Screen::kReferenceHeight);
  // A window of zero size would otherwise give a scale of 0, and with it a mapping that has no
  // inverse for hit tests.
  return s > 0 ? s : 1;
}

int Canvas::effectiveSortingOrder() const {
  if (overrideSorting) return sortingOrder;
  const Canvas* parent = ParentCanvas(*this);
  // The climb ends at the first canvas that overrides, or at the root, whose own order counts even
  // without the flag.
  return parent ? parent->effectiveSortingOrder() : sortingOrder;
}

std::optional<Affine2> Canvas::CanvasToScreen() const { return CanvasToScreen(Camera::main()); }

std::optional<Affine2> Canvas::CanvasToScreen(const Camera* camera) const {
  const Canvas* root = rootCanvas();
  if (root != this) return root->CanvasToScreen(camera);
  if (renderMode == RenderMode::ScreenSpaceOverlay) {
    const float s = scaleFactor();
    const auto w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    const Vec2 pivot = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->pivot() : Vec2{0.5f, 0.5f};
    // The canvas origin is its pivot, and y flips because screen y points down. At 1600 x 720, s
    // is min(1.25, 1) = 1 and a centred pivot lands on (800, 360).
    return Affine2{s, 0, 0, -s, pivot.x * w, h - pivot.y * h};
  }
  if (!camera) return std::nullopt;
  const Transform& t = transform();
  // The images of the origin and the two unit points fix an affine map; z is dropped.
  const Affine2 toWorld = Affine2::FromPoints(XY(t.TransformPoint({0, 0, 0})), XY(t.TransformPoint({1, 0, 0})),
                                              XY(t.TransformPoint({0, 1, 0})));
  const Affine2 worldToScreen =
      Affine2::FromPoints(XY(camera->WorldToScreenPoint({0, 0, 0})), XY(camera->WorldToScreenPoint({1, 0, 0})),
                          XY(camera->WorldToScreenPoint({0, 1, 0})));
  return worldToScreen * toWorld;
}

void Canvas::ForceUpdateCanvases() { UpdateInterfaceLayout(); }

}  // namespace engine
