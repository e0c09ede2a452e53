#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

Vec3 Turned(Vec3 v, float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180.f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Most objects are not turned; that case stays inline in the walks up the parents.
inline Vec3 RotateZ(Vec3 v, float degrees) { return degrees == 0 ? v : Turned(v, degrees); }

// A point in `t`'s space, in its parent's.
inline Vec3 ToParent(const Transform& t, Vec3 p) { return RotateZ(p * t.localScale, t.localEulerAngles.z) + t.localPosition; }

}  // namespace

// ---- Transform ----

Transform* Transform::parent() const { return parent_ ? &parent_->transform_ : nullptr; }

Vec3 Transform::TransformPoint(Vec3 local) const {
  for (const Transform* t = this; t; t = t->parent()) local = ToParent(*t, local);
  return local;
}

void Transform::TransformPoints(std::span<Vec3> points) const {
  for (const Transform* t = this; t; t = t->parent())
    for (Vec3& p : points) p = ToParent(*t, p);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->transform_.InverseTransformPoint(world) : world;
  p = RotateZ(p - localPosition, -localEulerAngles.z);
  if (localScale == Vec3{1, 1, 1}) return p;  // dividing by one changes nothing
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.f : a / b; };
  return {safeDiv(p.x, localScale.x), safeDiv(p.y, localScale.y), safeDiv(p.z, localScale.z)};
}

Vec3 Transform::position() const { return parent_ ? parent_->transform_.TransformPoint(localPosition) : localPosition; }

inline Transform::Turn Transform::TurnBelow(const Turn* above) const {
  // As rotationZ() and lossyScale() combine them: from the root down.
  if (!above) return {localEulerAngles.z + 0.f, localScale};
  return {localEulerAngles.z + above->rotationZ, above->lossyScale * localScale};
}

Transform::World Transform::world(std::uint64_t pass) const {
  // The object's own turn is not remembered: most drawn objects are no one's parent.
  Vec3 position = localPosition;  // as position(), without its calls: asked of every renderer
  for (const Transform* t = parent(); t; t = t->parent()) position = ToParent(*t, position);
  const Turn turn = TurnBelow(parent_ ? &parent_->transform_.TurnIn(pass) : nullptr);
  return {position, turn.rotationZ, turn.lossyScale};
}

std::uint64_t Transform::NewPass() {
  static std::uint64_t passes = 0;
  return ++passes;
}

const Transform::Turn& Transform::TurnIn(std::uint64_t pass) const {
  if (turnPass_ == pass) return turn_;
  turn_ = TurnBelow(parent_ ? &parent_->transform_.TurnIn(pass) : nullptr);
  turnPass_ = pass;
  return turn_;
}

void Transform::SetPosition(Vec3 world) {
  localPosition = parent_ ? parent_->transform_.InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
  return localEulerAngles.z + (parent_ ? parent_->transform_.rotationZ() : 0.f);
}

// Multiplies the scales up the chain and ignores rotations between them.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->transform_.lossyScale() * localScale : localScale; }

// The local position, angles and scale are left alone, so the object generally moves in the world
// when its parent changes.
void Transform::SetParent(Transform* newParent) {
  GameObject* target = newParent ? newParent->gameObject() : nullptr;
  if (target == parent_ || target == &owner_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  Scene* scene = owner_.scene_;
  if (parent_) {
    std::erase(parent_->transform_.children_, &owner_);
  } else if (scene) {
    scene->RemoveRoot(&owner_);
  }
  parent_ = target;
  if (target) {
    target->transform_.children_.push_back(&owner_);
    if (target->scene_ != scene && scene && target->scene_) {
      // Objects live in their root's scene, children included.
      std::vector<GameObject*> subtree{&owner_};
      // The list grows while it is walked, which is why the outer loop uses an index: push_back
      // may reallocate and would invalidate iterators. Parents come before their children.
      for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto* child : subtree[i]->transform_.children_) subtree.push_back(child);
      for (GameObject* o : subtree) target->scene_->Adopt(scene->Release(o));
    }
  } else if (scene) {
    scene->AddRoot(&owner_);
  }
  // Runs once the links are final, because it can trigger hooks that look at the tree.
  owner_.UpdateActiveInHierarchy(target ? target->activeInHierarchy_ : true);
  if (Runtime::HasCurrent()) Runtime::Current().MarkHierarchyChanged();
}

Transform* Transform::GetChild(std::size_t index) const {
  return index < children_.size() ? &children_[index]->transform_ : nullptr;
}

int Transform::GetSiblingIndex() const {
  // A parentless object finds its siblings among its scene's roots, so it must have a scene.
  const auto& list = parent_ ? parent_->transform_.children_ : owner_.scene_->rootObjects();
  auto it = std::find(list.begin(), list.end(), &owner_);
  return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->transform_.children_ : owner_.scene_->roots_;
  std::erase(list, &owner_);
  // The range is that of the list without this object: moving A to 2 in A, B, C clamps against B,
  // C and gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, &owner_);
  if (Runtime::HasCurrent()) Runtime::Current().MarkHierarchyChanged();
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Matches one path part per level among direct children, inactive ones included. It takes the
// first child of a given name and never backtracks to a later namesake. An empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto* child : at->children_)
      if (child->name() == part) {
        next = &child->transform_;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

// ---- GameObject ----

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_.parent();
  UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = activeSelf_ && parentActive;
  if (now == activeInHierarchy_) return;
  Runtime* runtime = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
  if (runtime) runtime->ActivityChanged();
  // Flip the whole subtree first so hooks see a consistent hierarchy, then run them.
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    Transform* p = o->transform_.parent();
    o->activeInHierarchy_ = o->activeSelf_ && (o == this ? parentActive : p->gameObject()->activeInHierarchy_);
    if (o != this && o->activeInHierarchy_ != now) continue;
    if (now && runtime)
      for (auto& c : o->components_) runtime->MayStart(*c);
    for (auto* child : o->transform_.children_) stack.push_back(child);
  }
  if (!runtime) return;
  if (now) {
    runtime->ActivateComponents(*this);
  } else {
    runtime->DeactivateComponents(*this);
  }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner is set before the runtime hears of the component, so code run from there can reach
  // its object.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  if (Runtime::HasCurrent()) Runtime::Current().ComponentAdded(*raw);
  return raw;
}

void GameObject::SetScene(Scene* scene) {
  scene_ = scene;
  for (auto* child : transform_.children_) child->SetScene(scene);
}

GameObject* GameObject::Find(std::string_view path) {
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Scene* scene : Runtime::Current().loadedScenes()) {
    for (GameObject* root : scene->rootObjects()) {
      // Roots may share a name; if the path fails or ends at an inactive object under one, the
      // search goes on to the next.
      if (root->name() != first) continue;
      Transform* t = rest.empty() ? &root->transform() : root->transform().Find(rest);
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
  }
  if (slash != std::string_view::npos) return nullptr;
  // A bare name matches any active object, not only roots.
  GameObject* match = nullptr;
  for (Scene* scene : Runtime::Current().loadedScenes()) {
    scene->ForEachObject([&](GameObject& o) {
      // The walk is not cut short, so the test on match keeps the first hit.
      if (!match && o.name() == path && o.activeInHierarchy()) match = &o;
    });
    if (match) return match;
  }
  return nullptr;
}

GameObject* CreateGameObject(std::string name, Transform* parent) {
  auto& runtime = Runtime::Current();
  Scene& scene = parent ? *parent->gameObject()->scene() : runtime.activeScene();
  GameObject* object = scene.Adopt(std::make_unique<GameObject>(std::move(name), &scene));
  // Listed as a root even when a parent is given, because SetParent expects to take a parentless
  // object out of the root list. The runtime is told last, once the object is in place.
  scene.AddRoot(object);
  if (parent) object->transform().SetParent(parent);
  runtime.ObjectCreated(*object);
  return object;
}

void Destroy(Object* object) { Destroy(object, 0); }

void Destroy(Object* object, double delaySeconds) {
  // A delay of 0 still goes through the queue, and null is ignored.
  if (object) Runtime::Current().QueueDestroy(object, delaySeconds);
}

}  // namespace engine
