/*
 * A scene keeps two lists: one owns the game objects, the other holds plain pointers to the root
 * objects in hierarchy order. Adopt and Release move ownership in and out but leave the root list
 * alone, so root entries are kept in step through AddRoot and RemoveRoot. The scene manager
 * functions hold no state and forward to the current runtime.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine {

Scene::Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}

Scene::~Scene() = default;

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  raw->SetScene(this);
  objects_.push_back(std::move(object));
  return raw;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& o) { return o.get() == object; });
  if (it == objects_.end()) return nullptr;
  auto owned = std::move(*it);
  objects_.erase(it);
  return owned;
}

void Scene::AddRoot(GameObject* object, int index) {
  // With three roots, index 3 still inserts at the end, while -1 and 4 append.
  if (index < 0 || index > static_cast<int>(roots_.size())) {
    roots_.push_back(object);
  } else {
    roots_.insert(roots_.begin() + index, object);
  }
}

void Scene::RemoveRoot(GameObject* object) { std::erase(roots_, object); }

void Scene::SweepDestroyed() {
  // Roots go first because the test reads objects that the next line frees.
  std::erase_if(roots_, [](GameObject* o) { return !o->IsAlive(); });
  std::erase_if(objects_, [](const auto& o) { return !o->IsAlive(); });
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& f) const {
  // Reversed so the first root is on top: roots A and B, with C under A, are visited A, C, B.
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    f(*o);
    // Read after f has run, so children that f adds here are visited too.
    const auto& children = o->transform().children();
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

void SceneManager::SetLoader(Loader loader) { Runtime::Current().loader() = std::move(loader); }

void SceneManager::LoadScene(const std::string& name) { Runtime::Current().RequestSceneLoad(name); }

bool SceneManager::LoadSceneNow(const std::string& name, std::string* error) {
  auto& runtime = Runtime::Current();
  if (runtime.InFrame()) {
    // True here means only that the load was queued; error stays untouched.
    runtime.RequestSceneLoad(name);
    return true;
  }
  return runtime.LoadSceneNow(name, error);
}

Scene& SceneManager::GetActiveScene() { return Runtime::Current().activeScene(); }

std::vector<Scene*> SceneManager::LoadedScenes() { return Runtime::Current().loadedScenes(); }

void SceneManager::DontDestroyOnLoad(GameObject* object) { Runtime::Current().DontDestroyOnLoad(object); }

void SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
  Runtime::Current().sceneLoadedListeners().push_back(std::move(listener));
}

}  // namespace engine
