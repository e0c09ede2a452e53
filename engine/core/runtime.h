#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace engine {

class Runtime;

// An engine layer that takes part in the frame (input, events, tweens, drawing). Created on
// first use through Runtime::System<T>() and kept for the runtime's life.
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  virtual void BeginFrame() {}     // step 1: sample input, poll background work
  virtual void DeliverEvents() {}  // step 3: pointer events
  virtual void LateFrame() {}      // step 6: tweens and delayed calls
  virtual void Draw() {}           // step 7, after deferred destruction
  virtual void SceneUnloading() {}
};

// Builds objects as one batch: their creation hooks run, in tree order, when the outermost
// batch ends. Scene loading and template instantiation use it so that a whole tree exists
// before any Awake runs.
class CreationBatch {
 public:
  CreationBatch();
  ~CreationBatch();
  // Drops every object created in this batch without running any hook.
  void Abandon() { abandoned_ = true; }
  CreationBatch(const CreationBatch&) = delete;
  CreationBatch& operator=(const CreationBatch&) = delete;

 private:
  bool abandoned_ = false;
};

// The frame loop and the owner of scenes, routines and engine layers. One is current at a time.
class Runtime {
 public:
  explicit Runtime(std::uint64_t seed = 1);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Inline: components ask for the current runtime many times a frame.
  static Runtime& Current() { return *current_; }
  static bool HasCurrent() { return current_ != nullptr; }

  // One frame; realDeltaTime is the real time since the last frame (fixed when headless).
  void Tick(float realDeltaTime);
  bool InFrame() const { return inFrame_; }

  template <class S>
  S& System() {
    auto it = systems_.find(typeid(S));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto created = std::make_unique<S>();
    S& ref = *created;
    systems_.emplace(typeid(S), created.get());
    systemOrder_.push_back(std::move(created));
    return ref;
  }

  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  RoutineScheduler& routines() { return routines_; }
  // Every component in hierarchy order (persistent scene first), rebuilt after changes.
  const std::vector<Component*>& ComponentsInOrder();
  // Every component that is a T, in the same order; kept per type until the hierarchy changes.
  template <class T>
  const std::vector<Component*>& ComponentsOfType();
  // Grows each time the order is rebuilt, for caches drawn from it.
  std::uint64_t orderGeneration() {
    ComponentsInOrder();
    return orderGeneration_;
  }
  std::size_t liveObjectCount() const;

  // Used by GameObject, Component, Transform and SceneManager.
  Scene& activeScene() { return *scenes_.back(); }
  Scene& persistentScene() { return *scenes_.front(); }
  std::vector<Scene*> loadedScenes() const;
  void MarkHierarchyChanged() {
    orderDirty_ = true;
    ++hierarchyVersion_;
  }
  // Grows with every change of the hierarchy or of an object's components, without rebuilding
  // anything: caches of parents and roots compare it.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // A component was enabled or disabled, or an object's activity in the hierarchy flipped.
  void ActivityChanged() { ++activityVersion_; }
  // The component was enabled, or its object became active in the hierarchy: if it was waiting
  // to start, it is listed for the start pass again.
  void MayStart(Component& component);
  void ComponentAdded(Component& component);
  void ObjectCreated(GameObject& object);
  void ActivateComponents(GameObject& root);
  void DeactivateComponents(GameObject& root);
  void DisableComponent(Component& component);
  void QueueDestroy(Object* object, double delaySeconds);
  void RequestSceneLoad(const std::string& name) { pendingScene_ = name; }
  bool LoadSceneNow(const std::string& name, std::string* error);
  void DontDestroyOnLoad(GameObject* object);
  SceneManager::Loader& loader() { return loader_; }
  std::vector<std::function<void(Scene&)>>& sceneLoadedListeners() { return sceneLoadedListeners_; }
  void BeginBatch();
  void EndBatch(bool abandoned);

 private:
  static inline Runtime* current_ = nullptr;  // the innermost live runtime

  void RunStarts();
  void RunUpdates();
  void QueueStart(Component& component);
  void List(Component& component);  // into the pending-start list
  void CancelStart(Component& component);
  void ProcessDestroys();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void AwakeTree(GameObject& root);
  void EnableComponent(Component& component);
  void UnloadScene(Scene& scene);

  std::vector<std::unique_ptr<Scene>> scenes_;  // front: the persistent scene; back: the active one
  RoutineScheduler routines_;
  std::unordered_map<std::type_index, RuntimeSystem*> systems_;
  std::vector<std::unique_ptr<RuntimeSystem>> systemOrder_;
  std::vector<Component*> order_;
  std::uint64_t orderGeneration_ = 0;
  struct TypeIndex {
    std::uint64_t generation = ~std::uint64_t{0};
    std::vector<Component*> components;
  };
  std::vector<TypeIndex> typeIndexes_;  // by component_types::QueryId
  // The components whose class has an Update, in scene order, taken from order_.
  std::vector<Component*> updateList_;
  std::uint64_t updateListGeneration_ = ~std::uint64_t{0};
  std::uint64_t updateListUnusedGeneration_ = ~std::uint64_t{0};
  // Awoken components that have not started and may start now, in listing order; null where one
  // was destroyed. The others wait unlisted (Component::waitingToStart_) until MayStart.
  std::vector<Component*> pendingStartList_;
  bool inStartPass_ = false;
  int passFirstNewId_ = 0;
  std::vector<Component*> wokenInPass_;
  std::uint64_t activityVersion_ = 0;
  bool orderDirty_ = true;
  std::uint64_t hierarchyVersion_ = 1;
  bool inFrame_ = false;
  double fixedAccumulator_ = 0;
  std::vector<Object*> destroyQueue_;
  struct DelayedDestroy {
    Ref<Object> object;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::string pendingScene_;
  SceneManager::Loader loader_;
  std::vector<std::function<void(Scene&)>> sceneLoadedListeners_;
  int batchDepth_ = 0;
  std::vector<GameObject*> batchObjects_;
  std::vector<Component*> batchComponents_;
  struct BatchStart {
    std::size_t objects, components;
  };
  std::vector<BatchStart> batchStarts_;
  Runtime* previous_ = nullptr;
};

template <class T>
const std::vector<Component*>& Runtime::ComponentsOfType() {
  const auto& order = ComponentsInOrder();
  const auto id = static_cast<std::size_t>(component_types::QueryId<T>());
  if (id >= typeIndexes_.size()) typeIndexes_.resize(id + 1);
  TypeIndex& index = typeIndexes_[id];
  if (index.generation != orderGeneration_) {
    index.components.clear();
    for (Component* c : order)
      if (IsA<T>(*c)) index.components.push_back(c);
    index.generation = orderGeneration_;
  }
  return index.components;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  for (auto* c : Runtime::Current().ComponentsOfType<T>()) {
    if (!includeInactive && !c->isActiveAndEnabled()) continue;
    found.push_back(As<T>(c));
  }
  return found;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (auto* c : Runtime::Current().ComponentsOfType<T>()) {
    if (!includeInactive && !c->isActiveAndEnabled()) continue;
    return As<T>(c);
  }
  return nullptr;
}

}  // namespace engine
