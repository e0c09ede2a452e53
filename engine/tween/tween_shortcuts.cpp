/*
 * Adds tweens for colour, alpha and anchored position. Each goes through ComponentTween, which
 * wraps a getter and a setter in a ValueTrack and starts it on the current runtime.
 */
#include "engine/tween/tween_shortcuts.h"

#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// The GameObject is the target, so killing by GameObject reaches the tween. The component is the
// guard, because the lambdas hold a bare pointer to it and the tween must end even when just the
// component is destroyed.
template <class T, class C, class Get, class Set>
Tween ComponentTween(C& component, Get get, Set set, T to, float duration) {
  C* c = &component;
  return Tweens::Start(
      component.gameObject(), &component,
      std::make_unique<detail::ValueTrack<T>>([c, get] { return get(*c); }, [c, set](T v) { set(*c, v); }, to),
      duration);
}

// Writes the whole colour, alpha included. If an alpha tween runs on the same component, the one
// started later writes last in each pass and wins.
template <class C>
Tween ColorTween(C& component, Color to, float duration) {
  return ComponentTween<Color>(
      component, [](C& c) { return c.color; }, [](C& c, Color v) { c.color = v; }, to, duration);
}

// Writes alpha alone, so changes other code makes to the remaining channels are kept.
template <class C>
Tween AlphaTween(C& component, float to, float duration) {
  return ComponentTween<float>(
      component, [](C& c) { return c.color.a; }, [](C& c, float v) { c.color.a = v; }, to, duration);
}

}  // namespace

Tween TweenColor(SpriteRenderer& renderer, Color to, float duration) { return ColorTween(renderer, to, duration); }
Tween TweenColor(Graphic& graphic, Color to, float duration) { return ColorTween(graphic, to, duration); }
Tween TweenAlpha(SpriteRenderer& renderer, float to, float duration) { return AlphaTween(renderer, to, duration); }
Tween TweenAlpha(Graphic& graphic, float to, float duration) { return AlphaTween(graphic, to, duration); }

Tween TweenAlpha(CanvasGroup& group, float to, float duration) {
  return ComponentTween<float>(
      group, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float v) { g.alpha = v; }, to, duration);
}

Tween TweenAnchoredPosition(RectTransform& rect, Vec2 to, float duration) {
  return ComponentTween<Vec2>(
      rect, [](RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); }, to, duration);
}

}  // namespace engine
