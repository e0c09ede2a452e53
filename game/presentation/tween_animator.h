#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class SpriteRenderer;
class Text;
class Transform;
class Tween;
}  // namespace engine

namespace game {

// One authored animation of an object: which of its properties go where, how long it takes and
// which hooks it calls.
struct TweenData {
  bool performBeginEvent = false;
  bool performCompleteEvent = false;
  bool move = false;
  bool rotate = false;
  bool changeScale = false;
  bool changeColor = false;
  bool changeAlpha = false;
  bool performOnEnable = false;
  bool doNotWaitForComplete = false;
  engine::Vec3 position{0, 0, 0};  // anchored position for interface elements (z ignored)
  engine::Vec3 rotation{0, 0, 0};  // local Euler angles, degrees
  engine::Vec3 scale{1, 1, 1};
  engine::Color32 color{255, 255, 255, 255};
  float alpha = 0;
  float duration = 1;
  float delay = 0;
  std::int32_t loopCount = 1;
  engine::LoopType loopType = engine::LoopType::Restart;  // Yoyo plays back and forth (a shake)
  engine::Ease easeType = engine::Ease::OutQuart;

  void Fields(engine::FieldVisitor& v);
};

// Plays an object's authored animations by index: by convention entry 0 shows the object and
// entry 1 hides it. The hooks are set from code; an entry may have none.
class TweenAnimator : public engine::Component {
  RB_COMPONENT(TweenAnimator)

 public:
  using Hook = std::function<void()>;

  std::vector<TweenData> data;

  // run-time:
  std::vector<Hook> customBeginEvents;
  std::vector<Hook> customCompleteEvents;
  std::int32_t currentTween = 0;
  // Id of the pending complete call-back; kNoCompleteEvent when none is pending.
  std::int64_t completeEventTweenIndex = kNoCompleteEvent;
  engine::Transform* cTransform = nullptr;  // the object's own transform
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> txt;

  // Delayed-call ids start at 1, so 0 never names a live call.
  static constexpr std::int64_t kNoCompleteEvent = 0;
  // Alpha changes smaller than this are not animated.
  static constexpr float TOLERANCE = 0.001f;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;

  // Starts entry _index; an index outside `data` is ignored.
  void PerformTween(int index);
  bool IsObjectTweening() const;
  void CancelTween();
  int GetCurrentTweenState() const { return currentTween; }

  // Authoring aids: record the present state into entry _index (a new entry when the list is
  // empty), or jump to the end state of entry _index.
  TweenData CollectCurrentData(int index);
  void ApplyCurrentData(int index);

 private:
  void CollectComponents();
  bool IsInterfaceElement() const { return static_cast<bool>(rectTransform); }
  engine::Vec3 CurrentPosition() const;
  // Each starts its tween when the target differs from the present value.
  void StartMove(const TweenData& d);
  void StartRotate(const TweenData& d);
  void StartScale(const TweenData& d);
  void StartColor(const TweenData& d);
  // False when the entry stops before its complete call-back (nothing to fade).
  bool StartAlpha(const TweenData& d);
  static void Configure(engine::Tween tween, const TweenData& d);
  void ScheduleCompleteEvent(int index, float seconds);
  void InvokeHook(const std::vector<Hook>& hooks, int index) const;
};

}  // namespace game
