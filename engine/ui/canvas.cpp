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

const Canvas::Surroundings& Canvas::FindSurroundings(std::uint64_t version) const {
  surroundings_ = {version, nullptr, nullptr, {}};
  for (const Transform* t = transform().parent(); t && !surroundings_.parentCanvas; t = t->parent())
    surroundings_.parentCanvas = t->gameObject()->GetComponent<Canvas>();
  if (const Transform* up = transform().parent()) surroundings_.parentRect = up->gameObject()->GetComponent<RectTransform>();
  std::vector<const CanvasGroup*>& groups = surroundings_.groups;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    const auto& components = t->gameObject()->components();
    for (auto c = components.rbegin(); c != components.rend(); ++c)
      if (const auto* group = As<CanvasGroup>(c->get())) groups.push_back(group);
  }
  std::reverse(groups.begin(), groups.end());
  return surroundings_;
}

GroupState Canvas::groupState() const {
  GroupState state;
  for (const CanvasGroup* group : surroundings().groups)
    if (group->enabled()) state = state.With(*group);
  return state;
}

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
    return Affine2{s, 0, 0, -s, pivot.x * w, h - pivot.y * h};
  }
  if (!camera) return std::nullopt;
  const Transform& t = transform();
  std::array<Vec3, 3> corners{Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}};
  t.TransformPoints(corners);
  const Affine2 toWorld = Affine2::FromPoints(XY(corners[0]), XY(corners[1]), XY(corners[2]));
  const Affine2 worldToScreen =
      Affine2::FromPoints(XY(camera->WorldToScreenPoint({0, 0, 0})), XY(camera->WorldToScreenPoint({1, 0, 0})),
                          XY(camera->WorldToScreenPoint({0, 1, 0})));
  return worldToScreen * toWorld;
}

void Canvas::ForceUpdateCanvases() { UpdateInterfaceLayout(); }

}  // namespace engine
