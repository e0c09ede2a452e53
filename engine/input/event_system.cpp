/*
 * Turns the frame's pointer state into hover, press, click and drag calls on components.
 * DeliverEvents finds what lies under the pointer once, then passes that hit and one shared event
 * record through the hover, press, drag and release steps in that order. The hovered object,
 * pressed object and drag component are remembered between frames as Ref handles and looked up
 * again after handlers run, since a handler may change them.
 */
#include "engine/input/event_system.h"

#include <exception>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/collider_2d.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layer.h"

namespace engine {
namespace {

// A handler that throws is logged and delivery goes on.
template <class F>
void Guarded(Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(c.TypeName()) + "." + what + " on '" + c.gameObject()->name() + "' failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(c.TypeName()) + "." + what + " on '" + c.gameObject()->name() + "' failed");
  }
}

bool ReceivesPointer(const Component& c) { return c.HandlesPointer() && c.isActiveAndEnabled(); }

using Handler = void (Component::*)(const PointerEventData&);

void Send(GameObject* target, Handler handler, const char* what, const PointerEventData& data) {
  if (!target) return;
  // Handlers may add or destroy components; deliver to the ones present now that still live.
  std::vector<Ref<Component>> receivers;
  for (auto& c : target->components())
    if (ReceivesPointer(*c)) receivers.emplace_back(c.get());
  // Checked again just before each call, so a component disabled by an earlier receiver is
  // skipped.
  for (auto& r : receivers)
    if (Component* c = r.get(); c && ReceivesPointer(*c)) Guarded(*c, what, [&] { (c->*handler)(data); });
}

// How near the viewer a world object is drawn, as the renderers are sorted; the larger key is on
// top. An object without a renderer counts as drawn on the default layer at order 0.
struct WorldDepth {
  int layer = 0;
  int order = 0;
  float nearness = 0;  // a smaller z is nearer
  // Compares the members in declaration order, so they must stay as layer, order, nearness: layer
  // rank 1 at order 0 beats rank 0 at order 9.
  friend auto operator<=>(const WorldDepth&, const WorldDepth&) = default;
};

WorldDepth WorldDepthOf(const GameObject& object) {
  WorldDepth depth;
  depth.layer = SortingLayer::Rank(SortingLayer::kDefault);
  // Negated so that larger means nearer: z = -5 gives 5 and beats z = 2, which gives -2.
  depth.nearness = -object.transform().position().z;
  // The first enabled renderer decides; later ones on the same object are not considered.
  for (auto* r : object.GetComponents<Renderer>())
    if (r->enabled()) {
      depth.layer = SortingLayer::Rank(r->sortingLayerName);
      depth.order = r->sortingOrder;
      break;
    }
  return depth;
}

// Climbs from the object to the nearest ancestor with an active drag handler. It does not ask for
// HandlesPointer, so a drag component can differ from the pointer target.
Component* FindDragComponent(GameObject* object) {
  for (GameObject* o = object; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<DragHandler*>(c.get())) return c.get();
  return nullptr;
}

}  // namespace

GameObject* FindPointerTarget(GameObject* object) {
  for (GameObject* o = object; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    for (auto& c : o->components())
      if (ReceivesPointer(*c)) return o;
  return nullptr;
}

EventSystem& EventSystem::current() {
  // Input first: creating a layer while the runtime walks its layers would be unsafe.
  Runtime::Current().System<InputState>();
  return Runtime::Current().System<EventSystem>();
}

bool EventSystem::IsPointerOverInterface() {
  const InputState& in = Input::state();
  return in.pointerPresent() && !current().RaycastAll(in.pointerPosition()).empty();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
  std::vector<RaycastResult> results;
  if (interfaceRaycaster_) interfaceRaycaster_(screenPoint, results);
  return results;
}

GameObject* EventSystem::RaycastWorld(Vec2 screenPoint) const {
  const Camera* camera = Camera::main();
  // Without a main camera no world object can be hit.
  if (!camera) return nullptr;
  const Vec3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
  GameObject* best = nullptr;
  WorldDepth bestDepth;
  for (Collider2D* collider : FindObjectsOfType<Collider2D>()) {
    if (!collider->OverlapPoint({world.x, world.y})) continue;
    // Scene order breaks ties: the later object is drawn over the earlier one.
    const WorldDepth depth = WorldDepthOf(*collider->gameObject());
    if (!best || !(depth < bestDepth)) {
      best = collider->gameObject();
      bestDepth = depth;
    }
  }
  return best;
}

EventSystem::Hit EventSystem::HitTest(Vec2 screenPoint) const {
  Hit hit;
  const auto interface = RaycastAll(screenPoint);
  // Only the front interface element counts. If neither it nor an ancestor handles the pointer,
  // the target is null and the elements and world objects behind it get nothing.
  hit.object = interface.empty() ? RaycastWorld(screenPoint) : interface.front().gameObject;
  hit.target = FindPointerTarget(hit.object);
  return hit;
}

PointerEventData EventSystem::MakeEventData() const {
  const InputState& in = Input::state();
  PointerEventData data;
  // The touch flag is set only while the touch list has an entry, so front() is valid here.
  data.pointerId = in.pointerIsTouch() ? in.touches().front().fingerId : 0;
  data.position = in.pointerPosition();
  data.delta = in.pointerDelta();
  data.pressPosition = pressPosition_;
  data.pointerPress = pressed_.get();
  if (const Camera* camera = Camera::main())
    data.worldPosition = camera->ScreenToWorldPoint({data.position.x, data.position.y, 0});
  return data;
}

void EventSystem::DeliverEvents() {
  const InputState& in = Input::state();
  PointerEventData data = MakeEventData();
  const Hit hit = in.pointerPresent() ? HitTest(data.position) : Hit{};
  // Hover comes first so that a finger landing on an object sends enter before down. Drag comes
  // before release so that a drag can still cancel the click.
  UpdateHover(hit.target, data);
  if (in.pointerDown()) Press(hit, data);
  if (in.pointerHeld() || in.pointerUp()) Drag(data);
  if (in.pointerUp()) {
    Release(hit.target, data);
    // A lifted finger hovers nothing.
    if (in.pointerIsTouch()) UpdateHover(nullptr, data);
  }
}

void EventSystem::UpdateHover(GameObject* target, const PointerEventData& data) {
  if (hovered_.get() == target) return;
  GameObject* previous = hovered_.get();
  // Stored before any handler runs, so hovered() already gives the new target inside
  // OnPointerExit.
  hovered_ = Ref<GameObject>(target);
  Send(previous, &Component::OnPointerExit, "OnPointerExit", data);
  // The exit handler may have removed the new target.
  if (hovered_.get() == target) Send(target, &Component::OnPointerEnter, "OnPointerEnter", data);
}

void EventSystem::Press(const Hit& hit, PointerEventData& data) {
  // All press state is set before OnPointerDown is sent, so the handler sees the new press.
  pressed_ = Ref<GameObject>(hit.target);
  pressPosition_ = data.position;
  eligibleForClick_ = hit.target != nullptr;
  dragging_ = false;
  // Searched from the touched object rather than the target, because the drag component may sit
  // below the target in the hierarchy.
  dragComponent_ = Ref<Component>(FindDragComponent(hit.object));
  // The record was filled before this press, so it still carries the previous press values.
  data.pressPosition = pressPosition_;
  data.pointerPress = hit.target;
  Send(hit.target, &Component::OnPointerDown, "OnPointerDown", data);
}

DragHandler* EventSystem::dragHandler() const {
  Component* c = dragComponent_.get();
  return c && c->isActiveAndEnabled() ? dynamic_cast<DragHandler*>(c) : nullptr;
}

void EventSystem::Drag(PointerEventData& data) {
  if (!dragHandler()) return;
  if (!dragging_) {
    // A drag begins only while the pointer is held: moving (6, 8) from the press is 10 pixels and
    // starts it, (6, 7) is about 9.2 and does not. The distance is measured from the press, so
    // slow movement adds up over frames.
    if (!Input::state().pointerHeld() || (data.position - pressPosition_).Length() < kDragThreshold) return;
    dragging_ = true;
    Guarded(*dragComponent_, "OnBeginDrag", [&] { dragHandler()->OnBeginDrag(data); });
    // A drag taken over by another object ends the press: no click follows.
    if (GameObject* pressed = pressed_.get(); pressed && pressed != dragComponent_->gameObject()) {
      Send(pressed, &Component::OnPointerUp, "OnPointerUp", data);
      // Keeps Release from sending a second OnPointerUp. A drag component on the pressed object
      // itself skips this block, so a click may still follow its drag.
      pressed_.reset();
      eligibleForClick_ = false;
      data.pointerPress = nullptr;
    }
  }
  // Looked up again because OnBeginDrag may have disabled or removed the component. The first
  // OnDrag can come in the same frame as OnBeginDrag.
  if (DragHandler* h = dragHandler(); h && !(data.delta == Vec2{}))
    Guarded(*dragComponent_, "OnDrag", [&] { h->OnDrag(data); });
}

void EventSystem::Release(GameObject* target, const PointerEventData& data) {
  if (GameObject* pressed = pressed_.get()) {
    Send(pressed, &Component::OnPointerUp, "OnPointerUp", data);
    // A click needs the release over the pressed target: down on A and up over B gives A only the
    // up. The second read of pressed_ covers an up handler that ended the press.
    if (eligibleForClick_ && pressed_.get() == target) Send(target, &Component::OnPointerClick, "OnPointerClick", data);
  }
  // OnEndDrag follows only a drag that began, and is skipped if the component has since been
  // disabled.
  if (dragging_)
    if (DragHandler* h = dragHandler()) Guarded(*dragComponent_, "OnEndDrag", [&] { h->OnEndDrag(data); });
  pressed_.reset();
  dragComponent_.reset();
  eligibleForClick_ = false;
  dragging_ = false;
}

// Forgets hover, press and drag without sending exit, up or end events.
void EventSystem::SceneUnloading() {
  hovered_.reset();
  pressed_.reset();
  dragComponent_.reset();
  eligibleForClick_ = false;
  dragging_ = false;
}

}  // namespace engine
