#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Scene;

// Position, rotation (Euler degrees) and scale relative to the parent, and the ordered children.
// The world is 2D: only the rotation about z turns children.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject* gameObject() const { return &owner_; }
  Vec3 localPosition = {};
  Vec3 localEulerAngles = {};
  // Starts at one because a Vec3 is zero by default, and a zero scale would collapse the object to
  // a point.
  Vec3 localScale = {1, 1, 1};

  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotationZ() const;  // world rotation about z, degrees
  Vec3 lossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  // position(), rotationZ() and lossyScale(), to the same bits, for many objects at a time: within
  // one pass (a number from NewPass, under which the caller lets nothing move, such as one drawing
  // of the world) each object's angle and scale are worked out once and remembered.
  struct World {
    Vec3 position;
    float rotationZ;
    Vec3 lossyScale;
  };
  World world(std::uint64_t pass) const;
  static std::uint64_t NewPass();
  // TransformPoint of each point, in one walk up the parents.
  void TransformPoints(std::span<Vec3> points) const;

  Transform* parent() const;
  // Keeps the local values (like a template placed under a parent).
  void SetParent(Transform* parent);
  const std::vector<GameObject*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A child by name, or by a path of names joined with '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Runtime;
  struct Turn {
    float rotationZ;
    Vec3 lossyScale;
  };
  const Turn& TurnIn(std::uint64_t pass) const;  // remembered for the pass
  Turn TurnBelow(const Turn* above) const;        // this object's, under its parent's

  GameObject& owner_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  mutable Turn turn_{};
  mutable std::uint64_t turnPass_ = 0;  // the pass turn_ was worked out in
};

class GameObject : public Object {
 public:
  explicit GameObject(std::string name, Scene* scene);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, which leaves the unique_ptr null. The caller gets a borrowed pointer
    // and must not delete it.
    T* raw = component.get();
    AddComponent(std::move(component));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    // With several matches, the one that comes first in components_ wins.
    for (auto& c : components_)
      if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get())) found.push_back(t);
    return found;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // The live list, not a copy: changing it during a loop over it can invalidate the loop's
  // iterators.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first active object with this name (or path "a/b/c") in any loaded scene.
  static GameObject* Find(std::string_view path);

 private:
  friend class Transform;
  friend class Scene;
  friend class Runtime;
  friend class Component;
  void UpdateActiveInHierarchy(bool parentActive);
  void SetScene(Scene* scene);

  std::string name_;
  Scene* scene_;
  Transform transform_;
  bool activeSelf_ = true;
  // A stored result that the getter and the child searches read without walking the parents, so it
  // is only as current as its last update.
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

// Creates an object in the active scene (or under the parent, in the parent's scene).
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
// Destroys an object with its children, or one component, at the end of the frame.
void Destroy(Object* object);
void Destroy(Object* object, double delaySeconds);

inline Transform& Component::transform() const { return gameObject_->transform(); }
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
  // A component with no object finds nothing instead of dereferencing null.
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // An inactive object ends the search for its whole branch, itself included, unless the caller
  // asks for inactive ones.
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  // The object itself comes first, then each child's whole branch in sibling order. With children
  // A and B, a match on a grandchild under A is returned before a match on B itself.
  if (auto* t = GetComponent<T>()) return t;
  for (auto* child : transform_.children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy_) return found;
  // Own matches go in before those of the children, so the result has the same order as the search
  // for a single component.
  for (auto* t : GetComponents<T>()) found.push_back(t);
  for (auto* child : transform_.children_)
    for (auto* t : child->GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  // Starts at the object itself, so the nearest match wins. Active state is not checked here.
  for (const GameObject* o = this; o; o = o->transform_.parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

namespace detail {
// Holds a reference to the caller's Ref, so Assign and Clear change the real field. The slot must
// not outlive that field.
template <class T>
class TypedRefSlot final : public RefSlot {
 public:
  explicit TypedRefSlot(Ref<T>& ref) : ref_(ref) {}
  GameObject* Target() const override {
    // Null for a destroyed target as well as for an unset one, so both read as no target.
    T* t = ref_.get();
    if (!t) return nullptr;
    // Decided at compile time: a GameObject is its own target, while a component type needs a
    // gameObject() method.
    if constexpr (std::is_base_of_v<GameObject, T>) {
      return t;
    } else {
      return t->gameObject();
    }
  }
  bool Assign(GameObject* object) override {
    // Null is a valid value that empties the field and counts as success.
    if (!object) {
      ref_.reset();
      return true;
    }
    if constexpr (std::is_base_of_v<GameObject, T>) {
      ref_ = Ref<T>(object);
      return true;
    } else {
      T* component = object->GetComponent<T>();
      // An object without the wanted component still replaces the old value: the field ends up
      // empty and the result is false.
      ref_ = Ref<T>(component);
      return component != nullptr;
    }
  }
  void Clear() override { ref_.reset(); }
  std::string_view TypeName() const override {
    if constexpr (std::is_base_of_v<GameObject, T>) {
      return "GameObject";
    } else if constexpr (requires { T::kTypeName; }) {
      return T::kTypeName;
    } else {
      return "Component";
    }
  }

 private:
  Ref<T>& ref_;
};
}  // namespace detail

template <class T>
void FieldVisitor::Field(std::string_view name, Ref<T>& ref) {
  // The slot lives on the stack for this one call, so RefField may use it but must not keep its
  // address.
  detail::TypedRefSlot<T> slot(ref);
  RefField(name, slot);
}

}  // namespace engine
