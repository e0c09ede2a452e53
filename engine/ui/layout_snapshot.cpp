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
  bool sawGraphic = false;
  bool ok() const { return true; }
  void SawGraphic() { sawGraphic = true; }
  template <class T>
  void operator()(T v) {
    out.push_back(Bits(v));
  }
};

struct Comparer {
  const std::uint32_t* next;
  const std::uint32_t* end;
  std::uint32_t differences = 0;  // any bit that read differently
  bool ok() const { return differences == 0; }
  void SawGraphic() {}
  template <class T>
  void operator()(T v) {
    if (next == end) {
      differences = 1;  // the tree reads more than was recorded
      return;
    }
    differences |= *next++ ^ Bits(v);
  }
};

// What the snapshot reads of a component, fixed by its class. Components whose effect on the
// layout depends on more than is read here make the tree unreadable.
enum class Part : std::int8_t { Other, Unreadable, Rect, CanvasPart, Group, GraphicPart };

Part FindPart(const Component& c) {
  return IsA<LayoutGroup>(c) || IsA<ContentSizeFitter>(c) || IsA<ScrollRect>(c) ? Part::Unreadable
         : IsA<RectTransform>(c)                                                 ? Part::Rect
         : IsA<Canvas>(c)                                                        ? Part::CanvasPart
         : IsA<CanvasGroup>(c)                                                   ? Part::Group
         : IsA<Graphic>(c)                                                       ? Part::GraphicPart
                                                                                 : Part::Other;
}

Part PartOf(const Component& c) { return ByClass<FindPart>(c); }

template <class Sink>
bool ReadObject(const GameObject& o, Sink& sink) {
  const Transform& t = o.transform();
  for (Vec3 v : {t.localPosition, t.localEulerAngles, t.localScale}) sink(v.x), sink(v.y), sink(v.z);
  sink(static_cast<int>(o.components().size()));
  for (const auto& c : o.components()) {
    sink(c->classId()), sink(c->enabled());
    switch (PartOf(*c)) {
      case Part::Unreadable:
        return false;
      case Part::Rect:
        static_cast<const RectTransform&>(*c).ReadInputs(sink);
        break;
      case Part::CanvasPart: {
        const auto& canvas = static_cast<const Canvas&>(*c);
        sink(static_cast<int>(canvas.renderMode)), sink(static_cast<int>(canvas.sortingOrder)), sink(canvas.overrideSorting);
        break;
      }
      case Part::Group: {
        const auto& group = static_cast<const CanvasGroup&>(*c);
        sink(group.alpha), sink(group.interactable), sink(group.blocksRaycasts);
        break;
      }
      case Part::GraphicPart:
        sink.SawGraphic();
        sink(static_cast<const Graphic&>(*c).raycastTarget);
        break;
      case Part::Other:
        break;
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
  const RectTransform* parent = root.parentRect();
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
  holdsGraphic_ = recorder.sawGraphic;
}

bool LayoutSnapshot::Unchanged(const Canvas& root) const {
  if (!reusable_) return false;
  Comparer comparer{values_.data(), values_.data() + values_.size()};
  return ReadTree(root, comparer) && comparer.ok() && comparer.next == comparer.end;
}

}  // namespace engine
