#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A loaded scene: it owns its objects; roots are kept in hierarchy order.
class Scene {
 public:
  // Out of line: members own GameObjects, which this header only declares.
  Scene(std::string name, bool persistent);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool persistent() const { return persistent_; }
  const std::vector<GameObject*>& rootObjects() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }
  // Calls f for every object in hierarchy order (depth first).
  void ForEachObject(const std::function<void(GameObject&)>& f) const;

 private:
  friend class Runtime;
  friend class Transform;
  friend class GameObject;
  friend GameObject* CreateGameObject(std::string name, Transform* parent);
  GameObject* Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);
  void AddRoot(GameObject* object, int index = -1);
  void RemoveRoot(GameObject* object);
  void SweepDestroyed();

  std::string name_;
  bool persistent_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
};

// Scene loading by name. The loader (the scene-file reader) is installed by the program.
class SceneManager {
 public:
  // Builds the named scene into `scene`; on failure sets `error` and returns false.
  using Loader = std::function<bool(const std::string& name, Scene& scene, std::string* error)>;

  static void SetLoader(Loader loader);
  // Loads at the end of the current frame, replacing the active scene.
  static void LoadScene(const std::string& name);
  // Loads now (start-up, tests); inside a frame it is deferred like LoadScene. On failure the
  // active scene is kept and false is returned.
  static bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
  static Scene& GetActiveScene();
  static std::vector<Scene*> LoadedScenes();
  // Moves a root object (and its children) to the scene that survives scene loads.
  static void DontDestroyOnLoad(GameObject* object);
  // Called after every scene load, with the new active scene.
  static void AddSceneLoadedListener(std::function<void(Scene&)> listener);
};

}  // namespace engine
