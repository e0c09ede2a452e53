#include "engine/ui/interface.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/bit_copy.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/display_list_contributors.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// An axis-aligned box in screen pixels.
struct ScreenBox {
  Vec2 min, max;
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool Intersects(const ScreenBox& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

ScreenBox BoxOf(const Affine2& m, const Rect& r) {
  ScreenBox box{m.Apply(r.min()), m.Apply(r.min())};
  for (Vec2 corner : {Vec2{r.x, r.y + r.height}, r.max(), Vec2{r.x + r.width, r.y}}) {
    const Vec2 p = m.Apply(corner);
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
  }
  return box;
}

std::optional<ScreenBox> Intersect(const std::optional<ScreenBox>& a, const ScreenBox& b) {
  if (!a) return b;
  return ScreenBox{{std::max(a->min.x, b.min.x), std::max(a->min.y, b.min.y)},
                   {std::min(a->max.x, b.max.x), std::min(a->max.y, b.max.y)}};
}

bool HasEnabled(const GameObject& o, bool (*test)(const Component&)) {
  for (auto& c : o.components())
    if (c->enabled() && test(*c)) return true;
  return false;
}

bool IsMask(const Component& c) { return IsA<RectMask2D>(c); }

bool IsRaycastTarget(const Component& c) {
  const auto* target = As<RaycastTarget>(&c);
  return target && target->IsRaycastTarget();
}

// What the walks need of an element's components, read in one pass over them: the first
// rectangle and canvas (the ones GetComponent finds), whether an enabled mask cuts its children,
// and whether it holds a canvas group.
struct ElementParts {
  RectTransform* rect = nullptr;
  const Canvas* canvas = nullptr;
  bool masks = false;
  bool grouped = false;
};

enum Kind : std::uint8_t { kRect = 1, kCanvas = 2, kMask = 4, kGroup = 8 };

std::uint8_t FindKinds(const Component& c) {
  return static_cast<std::uint8_t>((IsA<RectTransform>(c) ? kRect : 0) | (IsA<Canvas>(c) ? kCanvas : 0) |
                                   (IsA<RectMask2D>(c) ? kMask : 0) | (IsA<CanvasGroup>(c) ? kGroup : 0));
}

ElementParts PartsOf(const GameObject& o) {
  ElementParts parts;
  for (const auto& c : o.components()) {
    const std::uint8_t kinds = ByClass<FindKinds>(*c);
    if ((kinds & kRect) && !parts.rect) parts.rect = static_cast<RectTransform*>(c.get());
    if ((kinds & kCanvas) && !parts.canvas) parts.canvas = static_cast<const Canvas*>(c.get());
    parts.masks = parts.masks || ((kinds & kMask) && c->enabled());
    parts.grouped = parts.grouped || (kinds & kGroup);
  }
  return parts;
}

// The rectangle of the object a canvas sits on, in which the canvas's own is laid out.
std::optional<Rect> RectBelow(const Canvas& canvas) {
  const RectTransform* below = canvas.parentRect();
  return below ? std::optional<Rect>(below->rect()) : std::nullopt;
}

struct Visit {
  GameObject& object;
  RectTransform* rect;
  const Rect& box;  // rect's rectangle (empty without one)
  const Affine2& toScreen;
  const GroupState& groups;
  const std::optional<ScreenBox>& clip;
  int sortingOrder;
};
// Each element's rectangle is handed to its children (as in the layout pass), so none is worked
// out again from the root.
template <class Visitor>
void VisitTree(GameObject& o, const ElementParts& parts, const Affine2& toScreen, const GroupState& groups,
               const std::optional<ScreenBox>& clip, int order, const Visitor& f, const std::optional<Rect>& own) {
  f(Visit{o, parts.rect, own ? *own : Rect{}, toScreen, groups, clip, order});
  const std::optional<ScreenBox> inner = parts.rect && parts.masks ? Intersect(clip, BoxOf(toScreen, *own)) : clip;
  for (GameObject* child : o.transform().children()) {
    if (!child->activeSelf()) continue;
    const ElementParts childParts = PartsOf(*child);
    // A canvas nested in this one that draws on its own, or one switched off.
    if (const Canvas* canvas = childParts.canvas;
        canvas && ((canvas->overrideSorting && !canvas->isRootCanvas()) || !canvas->enabled()))
      continue;
    const std::optional<Rect> childBox =
        childParts.rect ? std::optional<Rect>(childParts.rect->RectWithin(own ? &*own : nullptr)) : std::nullopt;
    VisitTree(*child, childParts, toScreen * Affine2::Local(child->transform()),
              childParts.grouped ? groups.Under(*child) : groups, inner, order, f, childBox);
  }
}

// Masks above a nested canvas still cut it.
std::optional<ScreenBox> InheritedClip(const GameObject& o) {
  std::optional<ScreenBox> clip;
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
    const GameObject& up = *t->gameObject();
    const auto* rt = up.GetComponent<RectTransform>();
    if (!rt || !HasEnabled(up, IsMask)) continue;
    if (auto m = rt->LocalToScreen()) clip = Intersect(clip, BoxOf(*m, rt->rect()));
  }
  return clip;
}

// The canvases of the current runtime and their drawing order, kept between frames. The list
// of canvases is taken again only when the hierarchy changes; the order is sorted again only
// when a canvas's activity, render mode or sorting changes.
class CanvasOrder : public RuntimeSystem {
 public:
  static CanvasOrder& Current() { return Runtime::Current().System<CanvasOrder>(); }

  // Every canvas, in scene order, active or not.
  const std::vector<Canvas*>& canvases() {
    const std::uint64_t version = Runtime::Current().hierarchyVersion();
    if (version != version_) {
      canvases_.clear();
      for (Component* c : Runtime::Current().ComponentsOfType<Canvas>()) canvases_.push_back(static_cast<Canvas*>(c));
      version_ = version;
    }
    return canvases_;
  }

  // The canvases that draw on their own (roots, and nested ones that override the sorting),
  // world-space before overlay, then by sorting order, then scene order.
  const std::vector<Canvas*>& batches() {
    candidates_.clear();
    for (Canvas* c : canvases()) {
      if (!c->isActiveAndEnabled() || !(c->isRootCanvas() || c->overrideSorting)) continue;
      candidates_.push_back({c, c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay, c->effectiveSortingOrder()});
    }
    if (candidates_ != sortedFrom_) {
      sortedFrom_ = candidates_;
      std::stable_sort(candidates_.begin(), candidates_.end(), [](const Batch& a, const Batch& b) {
        return std::pair{a.overlay, a.order} < std::pair{b.overlay, b.order};
      });
      batches_.clear();
      for (const Batch& b : candidates_) batches_.push_back(b.canvas);
    }
    return batches_;
  }

  void SceneUnloading() override {
    version_ = 0;
    lastHit_.reset();
  }

  // Grows whenever a root canvas is laid out because something in it changed.
  void NoteLayoutChange() { ++layoutChanges_; }

  // The last hit test's answer, reused while nothing it read has changed: the point, the main
  // camera, the objects (hierarchy version), every layout and what places each drawn canvas.
  struct HitKey {
    Vec2 point;
    const Camera* camera = nullptr;
    std::uint64_t hierarchyVersion = 0, layoutChanges = 0;
    std::vector<Canvas*> batches;
    std::vector<std::optional<Affine2>> placements;
    std::vector<GroupState> groups;
  };
  HitKey KeyFor(Vec2 point) {
    HitKey key{point, Camera::main(), Runtime::Current().hierarchyVersion(), layoutChanges_, batches(), {}, {}};
    for (Canvas* c : key.batches) {
      key.placements.push_back(c->isRootCanvas() ? c->CanvasToScreen(key.camera) : std::nullopt);
      key.groups.push_back(c->groupState());
    }
    return key;
  }
  const std::vector<RaycastResult>* HitsFor(const HitKey& key) const {
    return lastHit_ && SameKey(lastHit_->key, key) ? &lastHit_->hits : nullptr;
  }
  void RememberHits(HitKey key, std::vector<RaycastResult> hits) { lastHit_ = {std::move(key), std::move(hits)}; }

 private:
  struct Batch {
    Canvas* canvas;
    bool overlay;
    int order;
    friend bool operator==(const Batch&, const Batch&) = default;
  };
  static bool SameKey(const HitKey& a, const HitKey& b) {
    const auto sameMap = [](const std::optional<Affine2>& x, const std::optional<Affine2>& y) {
      if (!x || !y) return !x && !y;
      return BitCopy<std::array<std::uint32_t, 6>>(*x) == BitCopy<std::array<std::uint32_t, 6>>(*y);
    };
    const auto sameGroup = [](const GroupState& x, const GroupState& y) {
      return x.alpha == y.alpha && x.interactable == y.interactable && x.blocksRaycasts == y.blocksRaycasts;
    };
    return a.point == b.point && a.camera == b.camera && a.hierarchyVersion == b.hierarchyVersion &&
           a.layoutChanges == b.layoutChanges && a.batches == b.batches &&
           std::equal(a.placements.begin(), a.placements.end(), b.placements.begin(), b.placements.end(), sameMap) &&
           std::equal(a.groups.begin(), a.groups.end(), b.groups.begin(), b.groups.end(), sameGroup);
  }
  struct LastHit {
    HitKey key;
    std::vector<RaycastResult> hits;
  };
  std::optional<LastHit> lastHit_;
  std::uint64_t layoutChanges_ = 0;
  std::uint64_t version_ = 0;
  std::vector<Canvas*> canvases_;
  std::vector<Batch> candidates_, sortedFrom_;
  std::vector<Canvas*> batches_;
};

const std::vector<Canvas*>& BatchesInDrawOrder() { return CanvasOrder::Current().batches(); }

// From the Screen's size to the list's.
void ScaleCommands(DisplayList& list, std::size_t first) {
  const float sx = static_cast<float>(list.width) / static_cast<float>(std::max(1, Screen::width));
  const float sy = static_cast<float>(list.height) / static_cast<float>(std::max(1, Screen::height));
  for (std::size_t i = first; i < list.commands.size(); ++i) {
    DrawCommand& c = list.commands[i];
    c.x *= sx;
    c.w *= sx;
    c.y *= sy;
    c.h *= sy;
    c.fontSize *= sy;
  }
}

enum class Purpose { HitTest, Draw };

template <class Visitor>
void VisitAll(const Camera* camera, Purpose purpose, const Visitor& f) {
  for (Canvas* canvas : BatchesInDrawOrder()) {
    // Most world-space canvases (a worker's) hold nothing to draw; their placement is not worth
    // working out. The layout pass has just compared each root's snapshot with its tree.
    if (purpose == Purpose::Draw && canvas->isRootCanvas() && canvas->layoutSnapshot.DrawsNothing()) continue;
    GameObject& o = *canvas->gameObject();
    std::optional<Affine2> toScreen;
    if (canvas->isRootCanvas())
      toScreen = canvas->CanvasToScreen(camera);
    else if (const auto* rt = o.GetComponent<RectTransform>())
      toScreen = rt->LocalToScreen();
    if (!toScreen) continue;
    const std::optional<ScreenBox> clip = canvas->isRootCanvas() ? std::nullopt : InheritedClip(o);
    const ElementParts parts = PartsOf(o);
    const std::optional<Rect> below = RectBelow(*canvas);
    const std::optional<Rect> box =
        parts.rect ? std::optional<Rect>(parts.rect->RectWithin(below ? &*below : nullptr)) : std::nullopt;
    VisitTree(o, parts, *toScreen, canvas->groupState(), clip, canvas->effectiveSortingOrder(), f, box);
  }
}

// Preferred sizes grow from the leaves up.
void FitTree(GameObject& o) {
  for (GameObject* child : o.transform().children())
    if (child->activeSelf()) FitTree(*child);
  if (auto* fitter = o.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->Fit();
}

// Rectangles are placed from the root down, each group arranging its children before they place theirs.
// Each element's rectangle is handed to its children, so no element walks up the tree.
void LayoutTree(GameObject& o, std::vector<ScrollRect*>& scrollRects, const Rect* parentRect) {
  std::optional<Rect> own;
  if (auto* rt = o.GetComponent<RectTransform>()) own = rt->ApplyWithin(parentRect);
  if (auto* group = o.GetComponent<LayoutGroup>(); group && group->enabled()) group->Arrange();
  if (auto* scroll = o.GetComponent<ScrollRect>(); scroll && scroll->enabled()) scrollRects.push_back(scroll);
  for (GameObject* child : o.transform().children())
    if (child->activeSelf()) LayoutTree(*child, scrollRects, own ? &*own : nullptr);
}

}  // namespace

void UpdateInterfaceLayout() {
  std::vector<ScrollRect*> scrollRects;
  CanvasOrder& order = CanvasOrder::Current();
  for (Canvas* canvas : order.canvases()) {
    if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
    // A tree that reads as it did after its last layout would be laid out to the same places.
    if (canvas->layoutSnapshot.Unchanged(*canvas)) continue;
    order.NoteLayoutChange();
    FitTree(*canvas->gameObject());
    const std::optional<Rect> below = RectBelow(*canvas);
    LayoutTree(*canvas->gameObject(), scrollRects, below ? &*below : nullptr);
    canvas->layoutSnapshot.Take(*canvas);
  }
  for (ScrollRect* s : scrollRects) s->ClampContent();
}

void RaycastInterface(Vec2 screenPoint, std::vector<RaycastResult>& out) {
  UpdateInterfaceLayout();
  CanvasOrder& order = CanvasOrder::Current();
  CanvasOrder::HitKey key = order.KeyFor(screenPoint);
  if (const std::vector<RaycastResult>* known = order.HitsFor(key)) {
    out.insert(out.end(), known->begin(), known->end());
    return;
  }
  std::vector<RaycastResult> hits;
  VisitAll(Camera::main(), Purpose::HitTest, [&](const Visit& v) {
    if (!v.rect || !v.groups.blocksRaycasts || !HasEnabled(v.object, IsRaycastTarget)) return;
    if (v.clip && !v.clip->Contains(screenPoint)) return;
    const auto inverse = v.toScreen.Inverse();
    if (!inverse || !v.box.Contains(inverse->Apply(screenPoint))) return;
    hits.push_back({&v.object, v.sortingOrder});
  });
  std::reverse(hits.begin(), hits.end());
  out.insert(out.end(), hits.begin(), hits.end());
  order.RememberHits(std::move(key), std::move(hits));
}

void AppendInterfaceCommands(DisplayList& list) { AppendInterfaceCommands(list, Camera::main()); }

void AppendInterfaceCommands(DisplayList& list, const Camera* camera) {
  UpdateInterfaceLayout();
  const std::size_t first = list.commands.size();
  VisitAll(camera, Purpose::Draw, [&](const Visit& v) {
    if (!v.rect || v.groups.alpha <= 0) return;
    const Rect& r = v.box;
    if (v.clip && !v.clip->Intersects(BoxOf(v.toScreen, r))) return;
    for (auto& c : v.object.components())
      if (const auto* g = As<Graphic>(c.get()); g && g->enabled())
        g->AppendCommands({v.toScreen, r, v.groups.alpha}, list);
  });
  if (list.width != Screen::width || list.height != Screen::height) ScaleCommands(list, first);
}

void DrawInterfaceWithDisplayList() {
  static const bool registered = [] {
    DisplayListContributors::Add(0, [](DisplayList& list, const Camera* camera) {
      if (Runtime::HasCurrent()) AppendInterfaceCommands(list, camera);
    });
    return true;
  }();
  (void)registered;
}

void RegisterUiComponents() {
  DrawInterfaceWithDisplayList();
  ComponentRegistry::Register<RectTransform>();
  ComponentRegistry::Register<Canvas>();
  ComponentRegistry::Register<CanvasGroup>();
  ComponentRegistry::Register<Image>();
  ComponentRegistry::Register<Text>();
  ComponentRegistry::Register<Button>();
  ComponentRegistry::Register<ScrollRect>();
  ComponentRegistry::Register<RectMask2D>();
  ComponentRegistry::Register<HorizontalLayoutGroup>();
  ComponentRegistry::Register<VerticalLayoutGroup>();
  ComponentRegistry::Register<GridLayoutGroup>();
  ComponentRegistry::Register<ContentSizeFitter>();
  ComponentRegistry::Register<InputField>();
}

}  // namespace engine
