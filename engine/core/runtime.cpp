#include "engine/core/runtime.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Logs the exception being handled, which the hook of `c` threw.
void LogHookFailure(const Component& c, const char* hook) {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string(c.TypeName()) + "." + hook + " on '" + c.gameObject()->name() + "' failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(c.TypeName()) + "." + hook + " on '" + c.gameObject()->name() + "' failed");
  }
}

// A hook that throws is logged with its component and the frame goes on.
template <class F>
void Guarded(Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (...) {
    LogHookFailure(c, hook);
  }
}

// Guarded for each component of a list that `runs`, with one try block around the walk instead
// of a call per component: a hook that throws is logged and the walk goes on with the next one.
// The list must not change while it is walked.
template <class Runs, class F>
void GuardedEach(const std::vector<Component*>& list, const char* hook, Runs&& runs, F&& f) {
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    try {
      for (; i < count; ++i)
        if (runs(*list[i])) f(*list[i]);
    } catch (...) {
      LogHookFailure(*list[i], hook);
    }
  }
}

void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (auto* child : root.transform().children()) CollectSubtree(*child, out);
}

}  // namespace

CreationBatch::CreationBatch() { Runtime::Current().BeginBatch(); }
CreationBatch::~CreationBatch() { Runtime::Current().EndBatch(abandoned_); }

Runtime::Runtime(std::uint64_t seed) : previous_(current_) {
  current_ = this;
  Time::Reset();
  Random::InitState(seed);
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
  scenes_.push_back(std::make_unique<Scene>("Untitled", false));
}

Runtime::~Runtime() {
  // Scenes go first (their components may still talk to systems), then the layers.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) UnloadScene(**it);
  scenes_.clear();
  systems_.clear();
  while (!systemOrder_.empty()) systemOrder_.pop_back();
  current_ = previous_;
}

std::vector<Scene*> Runtime::loadedScenes() const {
  std::vector<Scene*> list;
  for (auto& s : scenes_) list.push_back(s.get());
  return list;
}

std::size_t Runtime::liveObjectCount() const {
  std::size_t n = 0;
  for (auto& s : scenes_) n += s->objectCount();
  return n;
}

const std::vector<Component*>& Runtime::ComponentsInOrder() {
  if (orderDirty_) {
    order_.clear();
    for (auto& scene : scenes_)
      scene->ForEachObject([&](GameObject& o) {
        for (auto& c : o.components()) {
          c->orderIndex_ = order_.size();
          order_.push_back(c.get());
        }
      });
    orderDirty_ = false;
    ++orderGeneration_;
  }
  return order_;
}

void Runtime::Tick(float realDeltaTime) {
  inFrame_ = true;
  // 1. Input and clocks.
  ++Time::frameCount;
  Time::unscaledDeltaTime = realDeltaTime;
  Time::deltaTime = std::min(realDeltaTime, Time::maximumDeltaTime) * Time::timeScale;
  Time::time += Time::deltaTime;
  Time::unscaledTime += realDeltaTime;
  Time::realtimeSinceStartup += realDeltaTime;
  // By index: a layer may be created by the hooks of another.
  for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->BeginFrame();
  // 2. Fixed steps, in game time.
  if (Time::timeScale > 0) {
    // Frame times are floats, so frames that together make a whole number of steps can sum to a
    // hair less. A frame that ends within a small fraction of a step of the boundary runs that
    // step, and the shortfall is dropped rather than carried, so it cannot pile up over a run.
    const double tolerance = Time::fixedDeltaTime * 1e-4;
    fixedAccumulator_ += Time::deltaTime;
    while (fixedAccumulator_ + tolerance >= Time::fixedDeltaTime) {
      fixedAccumulator_ = std::max(0.0, fixedAccumulator_ - Time::fixedDeltaTime);
      ++Time::fixedStepCount;
      routines_.ResumeFixedStep();
    }
  }
  // 3. Pointer events.
  // By index: a layer may be created by the hooks of another.
  for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->DeliverEvents();
  // 4. Start, then Update.
  RunStarts();
  RunUpdates();
  // 5. Routines.
  routines_.ResumeFrame();
  // 6. Tweens and delayed calls.
  // By index: a layer may be created by the hooks of another.
  for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->LateFrame();
  // 7. Destruction, a requested scene load, drawing.
  ProcessDestroys();
  inFrame_ = false;
  if (!pendingScene_.empty()) {
    std::string name = std::exchange(pendingScene_, {});
    std::string error;
    if (!LoadSceneNow(name, &error)) Log::Error("cannot load scene '" + name + "': " + error);
  }
  // By index: a layer may be created by the hooks of another.
  for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Draw();
}

void Runtime::QueueStart(Component& c) {
  List(c);
  // Woken by a Start: it still starts in this pass if it comes later in scene order.
  if (inStartPass_ && c.GetInstanceID() < passFirstNewId_) wokenInPass_.push_back(&c);
}

void Runtime::MayStart(Component& c) {
  // Only enabling or activating turns a component that could not start into one that can.
  if (!c.waitingToStart_) return;
  c.waitingToStart_ = false;
  List(c);
}

void Runtime::List(Component& c) {
  c.pendingIndex_ = pendingStartList_.size();
  pendingStartList_.push_back(&c);
}

void Runtime::CancelStart(Component& c) {
  c.waitingToStart_ = false;
  if (c.pendingIndex_ < pendingStartList_.size() && pendingStartList_[c.pendingIndex_] == &c)
    pendingStartList_[c.pendingIndex_] = nullptr;
  c.pendingIndex_ = std::size_t(-1);
}

void Runtime::RunStarts() {
  if (pendingStartList_.empty()) return;
  // The pass walks the listed components that can start, in scene order. Components added during
  // a Start begin in the next frame's pass.
  std::vector<Component*> pass = std::exchange(pendingStartList_, {});
  std::erase(pass, nullptr);
  const auto canStart = [](const Component* c) { return c->awoken_ && !c->destroyPending_ && c->isActiveAndEnabled(); };
  // Those that cannot start wait unlisted, so a long row of disabled components costs nothing
  // until one of them is enabled or activated (MayStart lists it again).
  const auto wait = [](Component* c) { c->waitingToStart_ = true; };
  std::erase_if(pass, [&](Component* c) {
    c->pendingIndex_ = std::size_t(-1);
    if (c->started_) return true;
    if (canStart(c)) return false;
    wait(c);
    return true;
  });
  if (pass.empty()) return;
  ComponentsInOrder();
  const auto byOrder = [](const Component* a, const Component* b) { return a->orderIndex_ < b->orderIndex_; };
  std::sort(pass.begin(), pass.end(), byOrder);
  // Joins the pass after `c`: what a Start woke or enabled that comes later in scene order.
  const auto joinAfter = [&](std::size_t i, Component* w) {
    pendingStartList_[w->pendingIndex_] = nullptr;
    w->pendingIndex_ = std::size_t(-1);
    pass.insert(std::upper_bound(pass.begin() + static_cast<std::ptrdiff_t>(i) + 1, pass.end(), w, byOrder), w);
  };
  inStartPass_ = true;
  passFirstNewId_ = Object::NextInstanceId();
  std::uint64_t seenActivity = activityVersion_;
  for (std::size_t i = 0; i < pass.size(); ++i) {
    Component* c = pass[i];
    if (c->started_) continue;
    if (!canStart(c)) {
      wait(c);  // an inactive or disabled component keeps its turn
      continue;
    }
    c->started_ = true;
    Guarded(*c, "Start", [&] { c->Start(); });
    if (wokenInPass_.empty() && seenActivity == activityVersion_) continue;
    ComponentsInOrder();
    for (Component* w : std::exchange(wokenInPass_, {})) {
      if (w->orderIndex_ <= c->orderIndex_ || w->pendingIndex_ >= pendingStartList_.size() ||
          pendingStartList_[w->pendingIndex_] != w)
        continue;
      joinAfter(i, w);
    }
    if (seenActivity == activityVersion_) continue;
    seenActivity = activityVersion_;
    // A waiting component this Start enabled starts in this pass when it comes later; one made
    // during the pass waits for the next. Only what was listed during the pass can be one.
    for (Component* w : std::vector<Component*>(pendingStartList_))
      if (w && !w->started_ && w->GetInstanceID() < passFirstNewId_ && canStart(w) && w->orderIndex_ > c->orderIndex_)
        joinAfter(i, w);
  }
  inStartPass_ = false;
  wokenInPass_.clear();
  std::erase(pendingStartList_, nullptr);
  for (std::size_t i = 0; i < pendingStartList_.size(); ++i) pendingStartList_[i]->pendingIndex_ = i;
}

void Runtime::RunUpdates() {
  // Only classes with an Update, in scene order. Nothing but this pass rebuilds the list, so an
  // Update may add objects (and a lookup rebuild the order) while it runs.
  ComponentsInOrder();
  if (updateListGeneration_ != orderGeneration_ || updateListUnusedGeneration_ != component_types::UnusedGeneration()) {
    updateList_.clear();
    for (Component* c : order_)
      if (!component_types::Unused(c->classId(), component_types::Hook::Update)) updateList_.push_back(c);
    updateListGeneration_ = orderGeneration_;
    updateListUnusedGeneration_ = component_types::UnusedGeneration();
  }
  GuardedEach(
      updateList_, "Update", [](const Component& c) { return c.started_ && c.enabled_ && c.gameObject_->activeInHierarchy_; },
      [](Component& c) { c.Update(); });
}

void Runtime::ComponentAdded(Component& component) {
  MarkHierarchyChanged();
  if (batchDepth_ > 0) {  // the batch wakes it
    batchComponents_.push_back(&component);
    return;
  }
  if (component.gameObject_->activeInHierarchy_) {
    component.awoken_ = true;
    QueueStart(component);
    Guarded(component, "Awake", [&] { component.Awake(); });
    EnableComponent(component);
  }
}

void Runtime::ObjectCreated(GameObject& object) {
  MarkHierarchyChanged();
  if (batchDepth_ > 0) batchObjects_.push_back(&object);
}

void Runtime::EnableComponent(Component& component) {
  if (component.hookedEnable_ || !component.enabled_ || component.destroyPending_ || !component.gameObject_->activeInHierarchy_) return;
  component.hookedEnable_ = true;
  Guarded(component, "OnEnable", [&] { component.OnEnable(); });
}

void Runtime::AwakeTree(GameObject& root) {
  std::vector<GameObject*> objects;
  CollectSubtree(root, objects);
  for (GameObject* o : objects) {
    if (!o->activeInHierarchy_ || !o->IsAlive()) continue;
    // Copy: an Awake may add components to its own object.
    std::vector<Component*> components;
    for (auto& c : o->components_) components.push_back(c.get());
    for (Component* c : components) {
      if (c->awoken_ || c->destroyPending_) continue;
      c->awoken_ = true;
      QueueStart(*c);
      Guarded(*c, "Awake", [&] { c->Awake(); });
      EnableComponent(*c);
    }
  }
}

void Runtime::ActivateComponents(GameObject& root) {
  if (batchDepth_ > 0) return;
  std::vector<GameObject*> objects;
  CollectSubtree(root, objects);
  for (GameObject* o : objects) {
    if (!o->activeInHierarchy_) continue;
    std::vector<Component*> components;
    for (auto& c : o->components_) components.push_back(c.get());
    for (Component* c : components) {
      if (!c->awoken_) {
        if (c->destroyPending_) continue;
        c->awoken_ = true;
        QueueStart(*c);
        Guarded(*c, "Awake", [&] { c->Awake(); });
      }
      EnableComponent(*c);
    }
  }
}

void Runtime::DisableComponent(Component& c) {
  if (!c.hookedEnable_) return;
  c.hookedEnable_ = false;
  Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Runtime::DeactivateComponents(GameObject& root) {
  std::vector<GameObject*> objects;
  CollectSubtree(root, objects);
  for (GameObject* o : objects) {
    if (o->activeInHierarchy_) continue;
    for (auto& c : o->components_) {
      // Routines end with their object's deactivation, as they do with its destruction.
      c->StopAllRoutines();
      if (c->hookedEnable_) {
        c->hookedEnable_ = false;
        Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
      }
    }
  }
}

void Runtime::BeginBatch() {
  ++batchDepth_;
  batchStarts_.push_back({batchObjects_.size(), batchComponents_.size()});
}

void Runtime::EndBatch(bool abandoned) {
  const BatchStart start = batchStarts_.back();
  batchStarts_.pop_back();
  --batchDepth_;
  if (abandoned) {
    // Only what this batch made goes; an enclosing batch keeps the rest.
    for (std::size_t i = start.components; i < batchComponents_.size(); ++i) {
      Component* c = batchComponents_[i];
      auto& list = c->gameObject_->components_;
      std::erase_if(list, [c](const auto& p) { return p.get() == c; });
    }
    batchComponents_.resize(start.components);
    for (std::size_t i = start.objects; i < batchObjects_.size(); ++i) {
      GameObject* o = batchObjects_[i];
      if (Transform* parent = o->transform().parent()) std::erase(parent->gameObject()->transform_.children_, o);
      o->MarkDestroyed();
    }
    batchObjects_.resize(start.objects);
    for (auto& s : scenes_) s->SweepDestroyed();
    MarkHierarchyChanged();
    return;
  }
  if (batchDepth_ > 0) return;
  auto created = std::exchange(batchObjects_, {});
  auto addedComponents = std::exchange(batchComponents_, {});
  // Wake each batch root's tree once, in creation order of the roots.
  for (GameObject* o : created) {
    Transform* parent = o->transform().parent();
    bool parentInBatch = parent && std::find(created.begin(), created.end(), parent->gameObject()) != created.end();
    if (!parentInBatch) AwakeTree(*o);
  }
  // Components the batch added to objects that existed before it.
  for (Component* c : addedComponents) {
    if (c->awoken_ || c->destroyPending_ || !c->gameObject_->activeInHierarchy_) continue;
    c->awoken_ = true;
    QueueStart(*c);
    Guarded(*c, "Awake", [&] { c->Awake(); });
    EnableComponent(*c);
  }
}

void Runtime::QueueDestroy(Object* object, double delaySeconds) {
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({Ref<Object>(object), Time::time + delaySeconds});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->destroyPending_) return;
    go->destroyPending_ = true;
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->destroyPending_) return;
    c->destroyPending_ = true;
  }
  destroyQueue_.push_back(object);
}

void Runtime::ProcessDestroys() {
  for (auto& d : delayedDestroys_)
    if (d.object && Time::time + 1e-9 >= d.due) QueueDestroy(d.object.get(), 0);
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object || Time::time + 1e-9 >= d.due; });
  if (destroyQueue_.empty()) return;
  // OnDestroy hooks may destroy more; keep going until the queue is empty.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* object = destroyQueue_[i];
    if (auto* go = dynamic_cast<GameObject*>(object)) {
      if (go->IsAlive()) DestroyNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
      if (c->IsAlive() && c->gameObject_->IsAlive()) DestroyComponentNow(*c);
    }
  }
  destroyQueue_.clear();
  for (auto& s : scenes_) s->SweepDestroyed();
  MarkHierarchyChanged();
}

void Runtime::DestroyComponentNow(Component& c) {
  c.StopAllRoutines();
  if (c.hookedEnable_) {
    c.hookedEnable_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  if (c.awoken_ && !c.started_) CancelStart(c);
  GameObject* owner = c.gameObject_;
  auto it = std::find_if(owner->components_.begin(), owner->components_.end(), [&](auto& p) { return p.get() == &c; });
  if (it != owner->components_.end()) {
    auto keep = std::move(*it);  // freed at the end of this scope, after the erase
    owner->components_.erase(it);
    keep->MarkDestroyed();
  }
  MarkHierarchyChanged();
}

void Runtime::DestroyNow(GameObject& root) {
  std::vector<GameObject*> objects;
  CollectSubtree(root, objects);
  for (GameObject* o : objects) {
    for (auto& c : o->components_) {
      c->StopAllRoutines();
      if (c->hookedEnable_) {
        c->hookedEnable_ = false;
        Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
      }
    }
  }
  for (GameObject* o : objects)
    for (auto& c : o->components_) {
      if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
      if (c->awoken_ && !c->started_) CancelStart(*c);
      c->awoken_ = false;  // no second OnDestroy if the tree is queued again
    }
  if (Transform* parent = root.transform().parent()) {
    std::erase(parent->gameObject()->transform_.children_, &root);
    root.transform_.parent_ = nullptr;
  }
  for (GameObject* o : objects) {
    for (auto& c : o->components_) c->MarkDestroyed();
    o->MarkDestroyed();
  }
}

void Runtime::UnloadScene(Scene& scene) {
  for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->SceneUnloading();
  auto roots = scene.rootObjects();
  for (GameObject* root : roots)
    if (root->IsAlive()) DestroyNow(*root);
  scene.SweepDestroyed();
  MarkHierarchyChanged();
}

bool Runtime::LoadSceneNow(const std::string& name, std::string* error) {
  if (!loader_) {
    engine::SetError(error, "no scene loader is installed");
    return false;
  }
  auto scene = std::make_unique<Scene>(name, false);
  std::string message;
  {
    // The new tree is built before the old scene goes, but wakes only after it has gone, so
    // scene singletons of the old scene count as none.
    BeginBatch();
    scenes_.push_back(std::move(scene));
    bool ok = false;
    try {
      ok = loader_(name, *scenes_.back(), &message);
    } catch (const std::exception& e) {
      message = e.what();
    }
    if (!ok) {
      EndBatch(true);
      scenes_.pop_back();
      engine::SetError(error, message);
      MarkHierarchyChanged();
      return false;
    }
    auto loaded = std::move(scenes_.back());
    scenes_.pop_back();
    UnloadScene(*scenes_.back());
    scenes_.back() = std::move(loaded);
    MarkHierarchyChanged();
    EndBatch(false);
  }
  for (auto& listener : sceneLoadedListeners_) listener(*scenes_.back());
  return true;
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->transform().parent()) root = root->transform().parent()->gameObject();
  Scene* from = root->scene();
  Scene& to = persistentScene();
  if (from == &to) return;
  std::vector<GameObject*> objects;
  CollectSubtree(*root, objects);
  from->RemoveRoot(root);
  for (GameObject* o : objects) to.Adopt(from->Release(o));
  to.AddRoot(root);
  MarkHierarchyChanged();
}

void Runtime::SendApplicationPause(bool paused) {
  const auto order = ComponentsInOrder();
  for (Component* c : order)
    if (c->awoken_ && c->isActiveAndEnabled()) Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Runtime::SendApplicationQuit() {
  const auto order = ComponentsInOrder();
  for (Component* c : order)
    if (c->awoken_ && c->isActiveAndEnabled()) Guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

}  // namespace engine
