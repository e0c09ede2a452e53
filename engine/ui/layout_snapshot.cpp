#include "engine/ui/layout_snapshot.h"


#include "engine/core/bit_copy.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {
namespace {

std::uint32_t Bits(float v) { return BitCopy<std::uint32_t>(v); }
std::uint32_t Bits(bool v) { return v ? 1u : 0u; }
std::uint32_t Bits(int v) { return static_cast<std::uint32_t>(v); }

// Bit-for-bit, so that even a zero's sign counts as a change.
struct Recorder {
  std::vector<std::uint32_t>& out;
  bool ok() const { return true; }
  template <class T>
  void operator()(T v) {
    out.push_back(Bits(v));
  }
};

struct Comparer {
  const std::vector<std::uint32_t>& recorded;
  std::size_t at = 0;
  bool same = true;
  bool ok() const { return same; }
  template <class T>
  void operator()(T v) {
    same = same && at < recorded.size() && recorded[at] == Bits(v);
    ++at;
  }
};

// Components whose effect on the layout depends on more than is read here.
bool Unreadable(const Component& c) { return IsA<LayoutGroup>(c) || IsA<ContentSizeFitter>(c) || IsA<ScrollRect>(c); }

template <class Sink>
bool ReadObject(const GameObject& o, Sink& sink) {
  const Transform& t = o.transform();
  for (Vec3 v : {t.localPosition, t.localEulerAngles, t.localScale}) sink(v.x), sink(v.y), sink(v.z);
  sink(static_cast<int>(o.components().size()));
  for (const auto& c : o.components()) {
    sink(c->classId()), sink(c->enabled());
    if (Unreadable(*c)) return false;
    if (const auto* rt = As<RectTransform>(c.get())) {
      rt->ReadInputs(sink);
    } else if (const auto* canvas = As<Canvas>(c.get())) {
      sink(static_cast<int>(canvas->renderMode)), sink(static_cast<int>(canvas->sortingOrder)), sink(canvas->overrideSorting);
    } else if (const auto* group = As<CanvasGroup>(c.get())) {
      sink(group->alpha), sink(group->interactable), sink(group->blocksRaycasts);
    } else if (const auto* graphic = As<Graphic>(c.get())) {
      sink(graphic->raycastTarget);
    }
  }
  return true;
}

}  // namespace

// The objects the layout pass visits: the root and every descendant active in itself.
template <class Sink>
bool LayoutSnapshot::ReadTree(const Canvas& root, Sink& sink) {
  sink(Screen::width), sink(Screen::height);
  // A root canvas placed inside an element of no canvas takes that element's rectangle.
  const Transform* up = root.transform().parent();
  const RectTransform* parent = up ? up->gameObject()->GetComponent<RectTransform>() : nullptr;
  sink(parent != nullptr);
  if (parent) {
    const Rect r = parent->rect();
    sink(r.x), sink(r.y), sink(r.width), sink(r.height);
  }
  // Reused: this runs for every shown canvas every frame, on the main thread only.
  static std::vector<GameObject*> stack;
  stack.assign(1, root.gameObject());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!ReadObject(*o, sink) || !sink.ok()) return false;
    const auto& children = o->transform().children();
    sink(static_cast<int>(children.size()));
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      sink((*it)->activeSelf());
      if ((*it)->activeSelf()) stack.push_back(*it);
    }
  }
  return true;
}

void LayoutSnapshot::Take(const Canvas& root) {
  values_.clear();
  Recorder recorder{values_};
  reusable_ = ReadTree(root, recorder);
}

bool LayoutSnapshot::Unchanged(const Canvas& root) const {
  if (!reusable_) return false;
  Comparer comparer{values_};
  return ReadTree(root, comparer) && comparer.same && comparer.at == values_.size();
}

}  // namespace engine
