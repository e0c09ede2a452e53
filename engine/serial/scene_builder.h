#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/serial/reference_resolver.h"
#include "engine/serial/scene_model.h"
#include "engine/serial/template_library.h"

namespace engine {

// Instantiates the plain model: objects, template instances with their overrides, components and
// their values. References are resolved by Finish, once everything is built. The roots it builds
// stay inactive until then, so nothing of a failed build can ever run, even inside an outer
// creation batch.
class SceneBuilder {
 public:
  SceneBuilder(TemplateLibrary& templates, ReferenceResolver& references);

  // One tree under parent (null: the active scene). `file` names where the model was written and
  // must outlive the builder, as must the model.
  GameObject* Build(const ObjectModel& model, Transform* parent, const std::string& file);
  // Every object of a scene file, into the active scene.
  bool BuildScene(const SceneModel& scene);
  // Resolves every reference, then gives the built roots their own active flags.
  bool Finish();
  const std::string& error() const { return error_; }

  // Builds one tree inside its own creation batch, so it wakes (in tree order) before this
  // returns; `prepare` runs on the root before references are resolved. On failure nothing of
  // it is left and no hook has run.
  GameObject* BuildAlone(const ObjectModel& model, Transform* parent, const std::string& file,
                         const std::function<void(GameObject&)>& prepare, std::string* error);

 private:
  // Where the values being built were written. Paths in a template file start at the instance
  // root, which is not known until the template's root object exists.
  struct Context {
    const std::string* file;
    GameObject* instanceRoot;
    bool rootIsNext;
  };
  struct Binding {
    Component* component;
    const Json* fields;
    const std::string* file;
    GameObject* instanceRoot;
  };

  GameObject* Create(const std::string& name, Transform* parent);
  GameObject* BuildNode(const ObjectModel& model, Transform* parent, Context context);
  GameObject* BuildInstance(const ObjectModel& model, Transform* parent, Context context);
  bool ApplyPatch(GameObject& object, const ObjectPatch& patch, const Context& context);
  bool AddComponent(GameObject& object, const ComponentModel& model, const Context& context);
  bool Assign(Component& component, const Json& fields, const Context& context);
  void SetActive(GameObject& object, bool active);
  bool Fail(const std::string& file, const std::string& object, const std::string& message);

  TemplateLibrary& templates_;
  ReferenceResolver& references_;
  std::vector<Binding> bindings_;
  std::vector<std::pair<GameObject*, bool>> held_;         // roots kept inactive, and the flag they get at the end
  std::vector<std::string> expanding_;                     // templates being expanded, to catch cycles
  std::vector<std::shared_ptr<const TemplateModel>> used_;  // keeps bound values alive
  bool holdNext_ = false;                                  // the next object created is the root of a Build
  std::string error_;
};

}  // namespace engine
