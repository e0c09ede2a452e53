#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/runtime.h"
#include "engine/serial/reference_resolver.h"
#include "engine/serial/scene_model.h"
#include "engine/serial/template_library.h"

namespace engine {

// The scene and template files of the current runtime: where they live, the parsed templates,
// and the scene loader SceneManager calls.
class SceneFiles final : public RuntimeSystem {
 public:
  static SceneFiles& Current();

  void SetFolders(std::filesystem::path scenes, std::filesystem::path templates);
  TemplateLibrary& templates() { return templates_; }
  const std::filesystem::path& scenesFolder() const { return scenesFolder_; }

  // The SceneManager loader: <scenes>/<name>.json (or the file LoadFile handed over) into the
  // scene being loaded.
  bool LoadScene(const std::string& name, Scene& scene, std::string* error);
  // Whether <scenes>/<name>.json exists (a scene that may not have shipped yet).
  bool HasScene(const std::string& name) const;
  // Parses the file, then loads it through SceneManager under the name it declares.
  bool LoadFile(const std::filesystem::path& file, std::string* error);

  struct Placement {
    Transform* parent = nullptr;
    std::optional<Vec3> position;  // world; the template's own when absent
    std::optional<Vec3> rotation;  // world Euler degrees; the template's own when absent
  };
  GameObject* Instantiate(const std::string& templateName, const Placement& placement, std::string* error);
  GameObject* Clone(GameObject& original, Transform* parent, std::string* error);

 private:
  std::filesystem::path scenesFolder_ = "data/scenes";
  TemplateLibrary templates_;
  PathResolver paths_;
  std::optional<SceneModel> handedOver_;  // parsed by LoadFile, waiting for the loader
};

// Installs the scene-file loader: a scene name resolves to <scenesFolder>/<name>.json, templates
// to <templatesFolder>/<name>.json.
void InstallSceneLoader(const std::filesystem::path& scenesFolder, const std::filesystem::path& templatesFolder);
// Loads a scene file by path under the name it declares, replacing the active scene (kept on
// failure). Installs the scene-file loader, keeping the folders set before (templates default
// to data/templates).
bool LoadSceneFile(const std::filesystem::path& file, std::string* error = nullptr);

// Creates a template instance; its whole tree wakes (Awake, in tree order) before this returns.
// Null on failure, with the reason in `error` (or in the log when error is null).
GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr, std::string* error = nullptr);
// At a world position, keeping the template's rotation.
GameObject* Instantiate(const std::string& templateName, Vec3 position, Transform* parent = nullptr,
                        std::string* error = nullptr);
// At a world position and rotation (Euler degrees).
GameObject* Instantiate(const std::string& templateName, Vec3 position, Vec3 rotation, Transform* parent = nullptr,
                        std::string* error = nullptr);
// Copies a live object tree (see ObjectCloner) under parent, keeping its local transform.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, std::string* error = nullptr);

}  // namespace engine
