#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/pointer_event.h"
#include "engine/core/runtime.h"

namespace engine {

class Component;
class GameObject;

// One interface element under a screen point.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  int sortingOrder = 0;  // of the element's canvas
};

// Implemented by components that follow a pointer dragged from a press on them or on one of
// their children (a scroll view under its buttons, say).
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) = 0;
  virtual void OnEndDrag(const PointerEventData&) {}
};

// Routes the pointer to the top-most target under it at step 3 of the frame. Interface elements
// are tested first (the interface library installs the raycaster), then world objects with a 2D
// collider through the main camera. The target is the hit object or its nearest ancestor with a
// component that handles pointer events; an interface element without one still blocks the world.
class EventSystem : public RuntimeSystem {
 public:
  // Every interface element under the point, top-most first.
  using InterfaceRaycaster = std::function<void(Vec2 screenPoint, std::vector<RaycastResult>& out)>;
  // Movement past this many pixels from the press starts a drag.
  static constexpr float kDragThreshold = 10;

  // The current runtime's event system (created on first use).
  static EventSystem& current();
  // True when any interface element lies under the pointer.
  static bool IsPointerOverInterface();

  void SetInterfaceRaycaster(InterfaceRaycaster raycaster) { interfaceRaycaster_ = std::move(raycaster); }
  bool HasInterfaceRaycaster() const { return static_cast<bool>(interfaceRaycaster_); }

  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
  std::vector<RaycastResult> RaycastAll(const PointerEventData& eventData) const {
    return RaycastAll(eventData.position);
  }
  // The top-most world object whose 2D collider contains the screen point, or null.
  GameObject* RaycastWorld(Vec2 screenPoint) const;

  // The pointer's target now, the object that got the last down (until its up), the drag in progress.
  GameObject* hovered() const { return hovered_.get(); }
  GameObject* pressed() const { return pressed_.get(); }
  bool dragging() const { return dragging_; }

  void DeliverEvents() override;
  void SceneUnloading() override;

 private:
  struct Hit {
    GameObject* object = nullptr;  // what the pointer touches first
    GameObject* target = nullptr;  // who receives its events
  };
  Hit HitTest(Vec2 screenPoint) const;
  PointerEventData MakeEventData() const;
  void UpdateHover(GameObject* target, const PointerEventData& data);
  void Press(const Hit& hit, PointerEventData& data);
  void Drag(PointerEventData& data);
  void Release(GameObject* target, const PointerEventData& data);
  DragHandler* dragHandler() const;

  InterfaceRaycaster interfaceRaycaster_;
  Ref<GameObject> hovered_;
  Ref<GameObject> pressed_;
  Ref<Component> dragComponent_;
  Vec2 pressPosition_;
  bool eligibleForClick_ = false;
  bool dragging_ = false;
};

// The nearest object, from `object` up through its ancestors, with an active component that
// handles pointer events; null when there is none.
GameObject* FindPointerTarget(GameObject* object);

}  // namespace engine
