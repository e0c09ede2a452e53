#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component_types.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/pointer_event.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;

// Declares a component's type name, used in scene files and dumps.
#define RB_COMPONENT(Type)                               \
 public:                                                 \
  static constexpr std::string_view kTypeName = #Type;   \
  std::string_view TypeName() const override { return kTypeName; }

// Base of every behaviour attached to a GameObject. Hooks are called by the runtime; a hook that
// throws is logged and the frame goes on.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  virtual std::string_view TypeName() const = 0;
  // The authored fields, in declaration order (see FieldVisitor).
  virtual void Fields(FieldVisitor&) {}

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  // Called every frame; a class that does not override it is left out of the update pass.
  virtual void Update();
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Pointer handlers; a component that wants an event says so, which makes it a hit target.
  virtual bool HandlesPointer() const { return false; }
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}

  // A named message (native-bridge callbacks and the like).
  virtual void OnMessage(std::string_view /*method*/, std::string_view /*argument*/) {}

  GameObject* gameObject() const { return gameObject_; }
  inline Transform& transform() const;  // defined with GameObject
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  inline bool isActiveAndEnabled() const;

  // Runs the routine at once up to its first wait, then from the frame loop.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  bool HasRunningRoutines() const;

  template <class T>
  T* GetComponent() const;

  // The row of this component's class in the type table (see component_types.h).
  int classId() const {
    if (classId_ < 0) classId_ = component_types::ClassId(typeid(*this));
    return classId_;
  }

 private:
  friend class GameObject;
  friend class Runtime;
  void PruneRoutines();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool hookedEnable_ = false;  // OnEnable ran without a matching OnDisable yet
  bool destroyPending_ = false;
  // Awoken and not started, but disabled or inactive at the last look: not in the pending-start
  // list until enabled or activated.
  bool waitingToStart_ = false;
  std::vector<std::shared_ptr<RoutineControl>> routines_;
  mutable int classId_ = -1;
  std::size_t orderIndex_ = 0;                  // place in the runtime's scene order
  std::size_t pendingIndex_ = std::size_t(-1);  // place in the runtime's pending-start list
};

namespace component_types::detail {
// Fills the cell of a (class, T) pair met for the first time; kept out of line so the look-up
// that every later ask makes stays small enough to inline.
template <class T>
[[gnu::noinline]] bool FillCell(const Component& c, std::int8_t& cell) {
  if constexpr (std::is_base_of_v<T, Component>) {
    cell = 1;  // every component is one of its own bases
  } else {
    const T* found = dynamic_cast<const T*>(&c);
    if constexpr (!std::is_base_of_v<Component, T>) {
      if (found)
        Offset(c.classId(), QueryId<T>()) = reinterpret_cast<const char*>(found) - reinterpret_cast<const char*>(&c);
    }
    cell = found ? 1 : 0;
  }
  return cell == 1;
}
}  // namespace component_types::detail

// Whether the component is a T (a subclass counts), without a dynamic_cast after the first ask
// for its class.
template <class T>
bool IsA(const Component& c) {
  std::int8_t& cell = component_types::Cell(c.classId(), component_types::QueryId<T>());
  return cell >= 0 ? cell == 1 : component_types::detail::FillCell<T>(c, cell);
}

// The component as a T, or null.
template <class T>
T* As(Component* c) {
  if (!c || !IsA<T>(*c)) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(c);
  } else {
    // An interface beside Component: the cross-cast's offset, found once for the class.
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) +
                                component_types::Offset(c->classId(), component_types::QueryId<T>()));
  }
}
template <class T>
const T* As(const Component* c) {
  return As<T>(const_cast<Component*>(c));
}

namespace component_types::detail {
template <auto find>
inline std::vector<std::optional<decltype(find(std::declval<const Component&>()))>> byClass;

template <auto find>
[[gnu::noinline]] auto FillByClass(const Component& c) {
  auto& values = byClass<find>;
  const auto id = static_cast<std::size_t>(c.classId());
  if (id >= values.size()) values.resize(id + 1);
  values[id] = find(c);
  return *values[id];
}
}  // namespace component_types::detail

// A value that depends only on a component's class, worked out by `find` for the first component
// of each class met and read by class id after that (so hot walks ask no type questions).
template <auto find>
auto ByClass(const Component& c) {
  const auto& values = component_types::detail::byClass<find>;
  const auto id = static_cast<std::size_t>(c.classId());
  return id < values.size() && values[id] ? *values[id] : component_types::detail::FillByClass<find>(c);
}

}  // namespace engine
