/*
 * Turns authored entries into engine tweens. PerformTween refreshes the component references,
 * calls the begin hook, starts a tween for each enabled property that is off its target, and last
 * schedules the complete hook. ApplyCurrentData and CollectCurrentData bypass the tweens and copy
 * values directly between an entry and the components. The private helpers use cTransform without
 * a test, so CollectComponents has to run before them.
 */
#include "game/presentation/tween_animator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

void TweenData::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, performBeginEvent);
  RB_FIELD(v, performCompleteEvent);
  RB_FIELD(v, move);
  RB_FIELD(v, rotate);
  RB_FIELD(v, changeScale);
  RB_FIELD(v, changeColor);
  RB_FIELD(v, changeAlpha);
  RB_FIELD(v, performOnEnable);
  RB_FIELD(v, doNotWaitForComplete);
  RB_FIELD(v, position);
  RB_FIELD(v, rotation);
  RB_FIELD(v, scale);
  RB_FIELD(v, color);
  RB_FIELD(v, alpha);
  RB_FIELD(v, duration);
  RB_FIELD(v, delay);
  RB_FIELD(v, loopCount);
  RB_FIELD(v, loopType);
  RB_FIELD(v, easeType);
}

void TweenAnimator::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, data);
  RB_FIELD(v, currentTween);
}

// Entries are tried in list order under PerformTween's own busy test. If entry 0 leaves the object
// tweening, a later entry is skipped unless it has doNotWaitForComplete, and then it cancels what
// entry 0 started.
void TweenAnimator::OnEnable() {
  CollectComponents();
  for (std::size_t i = 0; i < data.size(); ++i)
    if (data[i].performOnEnable) PerformTween(static_cast<int>(i));
}

void TweenAnimator::CollectComponents() {
  cTransform = &transform();
  rectTransform = GetComponent<engine::RectTransform>();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  canvasGroup = GetComponent<engine::CanvasGroup>();
  image = GetComponent<engine::Image>();
  txt = GetComponent<engine::Text>();
}

bool TweenAnimator::IsObjectTweening() const { return engine::Tweens::IsTweening(gameObject()); }

void TweenAnimator::CancelTween() { engine::Tweens::Kill(gameObject()); }

void TweenAnimator::PerformTween(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= data.size()) return;
  // A copy, because the begin hook may change `data`; a reference would dangle if the vector
  // reallocated.
  const TweenData d = data[static_cast<std::size_t>(index)];
  // This refusal and the next come before the begin hook, so a request turned down calls no hook
  // and leaves currentTween as it was.
  if (IsObjectTweening() && !d.doNotWaitForComplete) return;
  if (!gameObject()->activeInHierarchy()) return;
  // Components added after the object was shown count too.
  CollectComponents();

  if (d.performBeginEvent) InvokeHook(customBeginEvents, index);
  // Runs before the new tweens start, or it would kill them too. Tweens that the begin hook
  // started on this object are cancelled here as well.
  if (d.doNotWaitForComplete) CancelTween();
  if (d.move) StartMove(d);
  if (d.rotate) StartRotate(d);
  if (d.changeScale) StartScale(d);
  if (d.changeColor) StartColor(d);
  // Ends the entry without a complete call and without updating currentTween; tweens started by
  // the lines above keep running.
  if (d.changeAlpha && !StartAlpha(d)) return;
  // Counts the delay and one duration: delay 0.5 and duration 1 call back after 1.5 seconds,
  // whatever loopCount says.
  if (d.performCompleteEvent) ScheduleCompleteEvent(index, d.delay + d.duration);
  currentTween = index;
}

engine::Vec3 TweenAnimator::CurrentPosition() const {
  if (IsInterfaceElement()) {
    const engine::Vec2 p = rectTransform->anchoredPosition();
    return {p.x, p.y, 0};
  }
  return cTransform->localPosition;
}

void TweenAnimator::StartMove(const TweenData& d) {
  if (IsInterfaceElement()) {
    const engine::Vec2 target{d.position.x, d.position.y};
    if (rectTransform->anchoredPosition() == target) return;
    Configure(engine::TweenAnchoredPosition(*rectTransform, target, d.duration), d);
    return;
  }
  if (cTransform->localPosition == d.position) return;
  Configure(engine::TweenLocalPosition(*cTransform, d.position, d.duration), d);
}

void TweenAnimator::StartRotate(const TweenData& d) {
  if (cTransform->localEulerAngles == d.rotation) return;
  Configure(engine::TweenLocalRotation(*cTransform, d.rotation, d.duration), d);
}

void TweenAnimator::StartScale(const TweenData& d) {
  if (cTransform->localScale == d.scale) return;
  Configure(engine::TweenLocalScale(*cTransform, d.scale, d.duration), d);
}

void TweenAnimator::StartColor(const TweenData& d) {
  const engine::Color target = d.color.ToColor();
  if (IsInterfaceElement() && image) {
    // Compared as Color32, the form the entry stores, so a difference lost in that conversion
    // starts no tween.
    if (engine::Color32::FromColor(image->color) != d.color)
      Configure(engine::TweenColor(*image, target, d.duration), d);
  } else if (spriteRenderer) {
    if (engine::Color32::FromColor(spriteRenderer->color) != d.color)
      Configure(engine::TweenColor(*spriteRenderer, target, d.duration), d);
  }
}

// The canvas group fades alongside the graphic and has no say in the result. With a target of 1, a
// sprite at 0.9995 is within TOLERANCE and gives false. An object with no sprite, image or text
// gives true, so its complete hook is still scheduled.
bool TweenAnimator::StartAlpha(const TweenData& d) {
  auto differs = [&](float a) { return std::fabs(a - d.alpha) > TOLERANCE; };
  if (canvasGroup && differs(canvasGroup->alpha)) Configure(engine::TweenAlpha(*canvasGroup, d.alpha, d.duration), d);

  engine::Graphic* graphic = nullptr;
  if (IsInterfaceElement() && image) {
    graphic = image.get();
  } else if (spriteRenderer) {
    if (!differs(spriteRenderer->color.a)) return false;
    Configure(engine::TweenAlpha(*spriteRenderer, d.alpha, d.duration), d);
    return true;
  } else if (txt) {
    graphic = txt.get();
  }
  if (!graphic) return true;
  if (!differs(graphic->color.a)) return false;
  Configure(engine::TweenAlpha(*graphic, d.alpha, d.duration), d);
  return true;
}

void TweenAnimator::Configure(engine::Tween tween, const TweenData& d) {
  tween.SetEase(d.easeType).SetDelay(d.delay).SetLoops(d.loopCount, d.loopType);
}

void TweenAnimator::ScheduleCompleteEvent(int index, float seconds) {
  // One complete call is pending at a time: a new request replaces the earlier one, whose hook
  // then does not run.
  engine::Tweens::KillDelayedCall(completeEventTweenIndex);
  completeEventTweenIndex = engine::Tweens::DelayedCall(
      seconds,
      [this, index] {
        // Cleared first: a later request must not cancel an id that has already fired.
        completeEventTweenIndex = kNoCompleteEvent;
        InvokeHook(customCompleteEvents, index);
      },
      this);
}

// The hook lists may be shorter than `data`, and a negative index turns into a huge unsigned
// value, so one test covers both. An empty std::function is skipped because calling it would
// throw.
void TweenAnimator::InvokeHook(const std::vector<Hook>& hooks, int index) const {
  if (static_cast<std::size_t>(index) >= hooks.size()) return;
  if (const Hook& hook = hooks[static_cast<std::size_t>(index)]) hook();
}

void TweenAnimator::ApplyCurrentData(int index) {
  CollectComponents();
  if (index < 0 || static_cast<std::size_t>(index) >= data.size()) return;
  const TweenData& d = data[static_cast<std::size_t>(index)];
  if (d.move) {
    if (IsInterfaceElement())
      rectTransform->SetAnchoredPosition({d.position.x, d.position.y});
    else
      cTransform->localPosition = d.position;
  }
  if (d.changeScale) cTransform->localScale = d.scale;
  if (d.rotate) cTransform->localEulerAngles = d.rotation;
  // Alpha is written after the colour and so overrides the colour's own: a colour with alpha 255
  // and an entry alpha of 0 end up at 0.
  auto applyColour = [&](engine::Color& c) {
    if (d.changeColor) c = d.color.ToColor();
    if (d.changeAlpha) c.a = d.alpha;
  };
  if (spriteRenderer) applyColour(spriteRenderer->color);
  if (image) applyColour(image->color);
  if (canvasGroup && d.changeAlpha) canvasGroup->alpha = d.alpha;
}

// Overwrites the values read from the components and keeps the entry's flags, timing and easing.
// With an empty list, whatever the index, a new entry is added. An index outside a filled list
// stores nothing and returns the state on top of default settings.
TweenData TweenAnimator::CollectCurrentData(int index) {
  CollectComponents();
  TweenData* entry = nullptr;
  if (data.empty())
    entry = &data.emplace_back();
  else if (index >= 0 && static_cast<std::size_t>(index) < data.size())
    entry = &data[static_cast<std::size_t>(index)];
  TweenData collected = entry ? *entry : TweenData{};
  collected.position = CurrentPosition();
  collected.rotation = cTransform->localEulerAngles;
  collected.scale = cTransform->localScale;
  if (spriteRenderer) collected.color = engine::Color32::FromColor(spriteRenderer->color);
  if (image) collected.alpha = image->color.a;
  // Read after the image, so a canvas group's alpha wins when the object has both.
  if (canvasGroup) collected.alpha = canvasGroup->alpha;
  if (entry) *entry = collected;
  return collected;
}

}  // namespace game
