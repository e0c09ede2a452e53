#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/input/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Moves its content inside the viewport when dragged (from anywhere on or under it, buttons
// included) or scrolled with the wheel over it, never past the content's edges. A content smaller
// than the viewport stays where its pivot puts it (a list with its pivot at the top stays at the
// top). The content is expected under the viewport.
class ScrollRect : public Component, public DragHandler {
  RB_COMPONENT(ScrollRect)

 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: the scroll rect's own rectangle
  bool horizontal = true;
  bool vertical = true;
  float scrollSensitivity = 20;  // units per wheel step

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

  // 0 shows the content's left (bottom) edge, 1 its right (top) edge; 0 while it all fits.
  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetHorizontalNormalizedPosition(float t) { SetNormalizedPosition(0, t); }
  void SetVerticalNormalizedPosition(float t) { SetNormalizedPosition(1, t); }

  // Moves the content back inside its bounds; the interface pass calls it every frame.
  void ClampContent();

 private:
  struct Bounds {
    Vec2 min, max;
  };
  RectTransform* view() const;
  std::optional<Bounds> ViewBounds() const;
  // The content's rectangle in the viewport's space.
  std::optional<Bounds> ContentBounds() const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(int axis, float t);
  // Moves the content by a distance measured in the viewport's space, on the enabled axes only.
  void MoveContent(Vec2 viewDelta);

  Vec2 dragStartContent_;
  std::optional<Vec2> dragStartPointer_;  // in the viewport's space
};

}  // namespace engine
