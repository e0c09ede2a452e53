/*
 * Connects scene and template files on disk to the builder and to SceneManager. A load by name
 * reads and parses the file, then builds it inside a creation batch that is abandoned on failure.
 * LoadFile works the other way round: it parses first to learn the scene's name, parks the model
 * in handedOver_ and asks SceneManager for that name, which leads back to LoadScene. The free
 * functions at the end forward to the current runtime's SceneFiles and decide where an error
 * message goes.
 */
#include "engine/serial/scene_files.h"

#include <exception>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/serial/asset_files.h"
#include "engine/serial/object_cloner.h"
#include "engine/serial/scene_builder.h"
#include "engine/serial/scene_parser.h"

namespace engine {
namespace {

bool ReadSceneFile(const std::filesystem::path& path, SceneModel& model, std::string* error) {
  std::string text;
  const std::string file = path.string();
  std::string why;
  if (!AssetFiles::ReadText(path, text, &why)) {
    engine::SetError(error, file + ": cannot read the file: " + why);
    return false;
  }
  Json document;
  // The second parse runs only if the first succeeds, so the error describes the earliest problem.
  return SceneParser::ParseJson(text, file, document, error) && SceneParser::ParseScene(document, file, model, error);
}

GameObject* Reported(GameObject* result, const std::string& message, std::string* error) {
  if (!result) {
    if (error) {
      *error = message;
    } else {
      Log::Error(message);
    }
  }
  return result;
}

// Stands in for a file name in messages. The builder keeps its address, so it is a lasting object
// and not a temporary.
const std::string kCallSite = "instantiate";

void SetFileLoader() {
  // Captures nothing and looks up the current SceneFiles on each call, so the loader follows
  // whichever runtime is current when a scene is loaded.
  SceneManager::SetLoader([](const std::string& name, Scene& scene, std::string* error) {
    return SceneFiles::Current().LoadScene(name, scene, error);
  });
}

}  // namespace

SceneFiles& SceneFiles::Current() { return Runtime::Current().System<SceneFiles>(); }

void SceneFiles::SetFolders(std::filesystem::path scenes, std::filesystem::path templates) {
  scenesFolder_ = std::move(scenes);
  templates_.SetFolder(std::move(templates));
}

bool SceneFiles::HasScene(const std::string& name) const {
  std::error_code ignored;
  // Passing an error code keeps a file system failure from throwing; it simply counts as no scene.
  return !name.empty() && std::filesystem::is_regular_file(AssetFiles::PathOf(scenesFolder_, name), ignored);
}

bool SceneFiles::LoadScene(const std::string& name, Scene&, std::string* error) {
  SceneModel model;
  // A parked model is used once, and only for its own name. It skips the folder and name checks
  // below, so a file outside the scenes folder can be loaded.
  if (handedOver_ && handedOver_->scene == name) {
    model = std::move(*handedOver_);
    handedOver_.reset();
  } else {
    if (!AssetFiles::IsValidName(name)) {
      engine::SetError(error, "'" + name + "' is not a valid scene name");
      return false;
    }
    const auto path = AssetFiles::PathOf(scenesFolder_, name);
    if (std::string missing = AssetFiles::Missing(scenesFolder_, name, "scene"); !missing.empty()) {
      engine::SetError(error, missing);
      return false;
    }
    if (!ReadSceneFile(path, model, error)) return false;
    // Keeps the requested and the declared name the same: a file found as "Town" that declares
    // "City" is refused.
    if (model.scene != name) {
      engine::SetError(error, model.file + ": declares scene '" + model.scene + "', not '" + name + "'");
      return false;
    }
  }
  // The runtime's own batch around the loader wakes the tree once the old scene has gone, and
  // drops the new scene if this fails.
  CreationBatch batch;
  // The builder keeps pointers into the model, which is declared earlier and therefore destroyed
  // later.
  SceneBuilder builder(templates_, paths_);
  bool ok = false;
  try {
    // References are resolved only after the whole scene is built, so an object may refer to one
    // further down the file.
    ok = builder.BuildScene(model) && builder.Finish();
    if (!ok) engine::SetError(error, builder.error());
  } catch (const std::exception& e) {
    engine::SetError(error, model.file + ": loading failed: " + e.what());
  } catch (...) {
    engine::SetError(error, model.file + ": loading failed");
  }
  if (!ok) batch.Abandon();
  return ok;
}

bool SceneFiles::LoadFile(const std::filesystem::path& file, std::string* error) {
  SceneModel model;
  if (!ReadSceneFile(file, model, error)) return false;
  // Copied before the model is moved away on the next line.
  std::string name = model.scene;
  handedOver_ = std::move(model);
  bool ok = SceneManager::LoadSceneNow(name, error);
  // If loading failed before the loader took the model, it would otherwise remain and be used by a
  // later load of the same name.
  if (!ok) handedOver_.reset();
  return ok;
}

GameObject* SceneFiles::Instantiate(const std::string& templateName, const Placement& placement, std::string* error) {
  ObjectModel model;
  // The model holds nothing but the template's name, so every other value comes from the template
  // until the placement is applied.
  model.templateName = templateName;
  SceneBuilder builder(templates_, paths_);
  // Runs on the finished root before references are resolved and before it wakes, so Awake already
  // sees the final placement.
  auto place = [&](GameObject& root) {
    Transform& t = root.transform();
    if (placement.position) t.SetPosition(*placement.position);
    if (placement.rotation) {
      t.localEulerAngles = *placement.rotation;
      // Turns the world angle into a local one: 90 degrees under a parent turned by 30 is stored
      // as 60.
      if (placement.parent) t.localEulerAngles.z -= placement.parent->rotationZ();
    }
  };
  return builder.BuildAlone(model, placement.parent, kCallSite, place, error);
}

GameObject* SceneFiles::Clone(GameObject& original, Transform* parent, std::string* error) {
  return ObjectCloner::Clone(original, parent, templates_, error);
}

void InstallSceneLoader(const std::filesystem::path& scenesFolder, const std::filesystem::path& templatesFolder) {
  SceneFiles::Current().SetFolders(scenesFolder, templatesFolder);
  SetFileLoader();
}

bool LoadSceneFile(const std::filesystem::path& file, std::string* error) {
  SetFileLoader();
  // A local message leaves the caller's string untouched when loading succeeds.
  std::string message;
  bool ok = SceneFiles::Current().LoadFile(file, &message);
  if (!ok && error) *error = message;
  return ok;
}

GameObject* Instantiate(const std::string& templateName, Transform* parent, std::string* error) {
  std::string message;
  // The empty placement values keep the template's own position and rotation. Reported takes the
  // message by reference, so it reads the text the inner call has written, whatever order the
  // arguments are evaluated in.
  return Reported(SceneFiles::Current().Instantiate(templateName, {parent, {}, {}}, &message), message, error);
}

GameObject* Instantiate(const std::string& templateName, Vec3 position, Transform* parent, std::string* error) {
  std::string message;
  return Reported(SceneFiles::Current().Instantiate(templateName, {parent, position, {}}, &message), message, error);
}

GameObject* Instantiate(const std::string& templateName, Vec3 position, Vec3 rotation, Transform* parent,
                        std::string* error) {
  std::string message;
  return Reported(SceneFiles::Current().Instantiate(templateName, {parent, position, rotation}, &message), message,
                  error);
}

GameObject* Instantiate(GameObject* original, Transform* parent, std::string* error) {
  // Set in advance for a null original, which is reported as an ordinary failure without being
  // dereferenced.
  std::string message = "cannot copy: no object";
  GameObject* copy = original ? SceneFiles::Current().Clone(*original, parent, &message) : nullptr;
  return Reported(copy, message, error);
}

}  // namespace engine
