/*
 * Builds live objects from the model recursively, in two phases. While the tree grows, plain
 * values are read into the components and a binding is recorded for each set of fields; Finish
 * then reads the same fields again for their references, when every target exists, and activates
 * the roots. A template is built completely before the using file's changes are laid over it. The
 * first failure stores its message in error_ and unwinds through null or false returns, leaving
 * the partial tree for the caller to drop, which BuildAlone does itself.
 */
#include "engine/serial/scene_builder.h"

#include <algorithm>
#include <exception>

#include "engine/core/component_registry.h"
#include "engine/core/error.h"
#include "engine/core/runtime.h"
#include "engine/serial/field_reader.h"
#include "engine/serial/field_values.h"

namespace engine {
namespace {

// Bounds chains of distinct templates; a repeated name is caught earlier as a cycle. With 32
// expansions open, the next one is refused.
constexpr std::size_t kMaxTemplateDepth = 32;

// How messages name an object that is not built yet.
std::string PlannedPath(Transform* parent, const ObjectModel& model) {
  // An instance without a name of its own is shown by its template in brackets, such as
  // "Level/(Door)".
  std::string label = model.name.empty() ? "(" + model.templateName + ")" : model.name;
  return parent ? ObjectPaths::Of(*parent->gameObject()) + "/" + label : label;
}

std::string ComponentList(const GameObject& object) {
  std::string list;
  for (auto& c : object.components()) list += (list.empty() ? "" : ", ") + std::string(c->TypeName());
  return list.empty() ? "none" : list;
}

}  // namespace

SceneBuilder::SceneBuilder(TemplateLibrary& templates, ReferenceResolver& references)
    : templates_(templates), references_(references) {}

// The constant false lets a bool method fail in one return statement; methods that return a
// pointer must return null themselves.
bool SceneBuilder::Fail(const std::string& file, const std::string& object, const std::string& message) {
  error_ = field_values::Located(file, object, "", "", message);
  return false;
}

GameObject* SceneBuilder::Build(const ObjectModel& model, Transform* parent, const std::string& file) {
  holdNext_ = true;
  return BuildNode(model, parent, Context{&file, nullptr, false});
}

// Objects are built one by one in file order, so a parent path can find what earlier entries
// created. The caller still has to call Finish.
bool SceneBuilder::BuildScene(const SceneModel& scene) {
  for (const ObjectModel& model : scene.objects) {
    Transform* parent = nullptr;
    if (!model.parent.empty()) {
      std::string error;
      GameObject* found = ObjectPaths::FindBelow(SceneManager::GetActiveScene().rootObjects(), model.parent, &error);
      if (!found)
        return Fail(scene.file, PlannedPath(nullptr, model),
                    "parent: " + error + " (a parent must come earlier in the file)");
      parent = &found->transform();
    }
    if (!Build(model, parent, scene.file)) return false;
  }
  return true;
}

GameObject* SceneBuilder::Create(const std::string& name, Transform* parent) {
  GameObject* object = CreateGameObject(name, parent);
  // The flag is cleared on first use, so only the root of a Build is held and its descendants keep
  // their own active state. The root goes inactive before it has any components; true is the flag
  // it gets later unless a patch changes it.
  if (std::exchange(holdNext_, false)) {
    object->SetActive(false);
    held_.emplace_back(object, true);
  }
  return object;
}

GameObject* SceneBuilder::BuildNode(const ObjectModel& model, Transform* parent, Context context) {
  if (!model.templateName.empty()) return BuildInstance(model, parent, context);
  GameObject* object = Create(model.name, parent);
  // The template's root now exists, so paths in its own patch and in its children can start from
  // it. When the root is itself an instance, the pending mark travels on to BuildInstance, which
  // settles it after the inner build.
  if (context.rootIsNext) context = {context.file, object, false};
  return ApplyPatch(*object, model.own, context) ? object : nullptr;
}

GameObject* SceneBuilder::BuildInstance(const ObjectModel& model, Transform* parent, Context context) {
  const std::string& name = model.templateName;
  if (auto it = std::find(expanding_.begin(), expanding_.end(), name); it != expanding_.end()) {
    // With A and B open and A requested again, the message reads "A -> B -> A".
    std::string chain;
    for (; it != expanding_.end(); ++it) chain += *it + " -> ";
    Fail(*context.file, PlannedPath(parent, model), "template cycle: " + chain + name);
    return nullptr;
  }
  if (expanding_.size() >= kMaxTemplateDepth) {
    Fail(*context.file, PlannedPath(parent, model),
         "templates nested more than " + std::to_string(kMaxTemplateDepth) + " deep");
    return nullptr;
  }
  auto lookup = templates_.Get(name);
  if (!lookup.model) {
    if (lookup.missing) {
      Fail(*context.file, PlannedPath(parent, model), lookup.error);
    } else {
      // The message names the template file; say where it was used as well.
      error_ = lookup.error + " (template '" + name + "' used by " + *context.file + ", object '" +
               PlannedPath(parent, model) + "')";
    }
    return nullptr;
  }
  // Bindings point into this model's fields and file name, so it must stay alive until Finish has
  // read them.
  used_.push_back(lookup.model);
  // A name stays listed just while its template is being expanded, so two siblings may use the
  // same template without counting as a cycle.
  expanding_.push_back(name);
  GameObject* object = BuildNode(lookup.model->root, parent, Context{&lookup.model->file, nullptr, true});
  expanding_.pop_back();
  if (!object) return nullptr;

  // What the using file says is laid over the template, in that file's terms.
  if (context.rootIsNext) context = {context.file, object, false};
  if (!model.name.empty()) object->SetName(model.name);
  if (!ApplyPatch(*object, model.own, context)) return nullptr;
  // Overrides come after the instance's own patch, so their paths can also reach children which
  // that patch added.
  for (const auto& [path, patch] : model.overrides) {
    std::string error;
    GameObject* part = ObjectPaths::FindBelow(object->transform().children(), path, &error);
    if (!part) {
      Fail(*context.file, ObjectPaths::Of(*object), "override: " + error);
      return nullptr;
    }
    if (!ApplyPatch(*part, patch, context)) return nullptr;
  }
  return object;
}

bool SceneBuilder::ApplyPatch(GameObject& object, const ObjectPatch& patch, const Context& context) {
  Transform& transform = object.transform();
  if (patch.position) transform.localPosition = *patch.position;
  if (patch.rotation) transform.localEulerAngles = *patch.rotation;
  if (patch.scale) transform.localScale = *patch.scale;
  if (patch.active) SetActive(object, *patch.active);
  // Values go to components already present, before this patch adds its own. If several share a
  // type, the first one receives them.
  for (const auto& entry : patch.fields) {
    const std::string& type = entry.first;
    auto& components = object.components();
    auto it = std::find_if(components.begin(), components.end(), [&](auto& c) { return c->TypeName() == type; });
    if (it == components.end())
      return Fail(*context.file, ObjectPaths::Of(object),
                  "no component '" + type + "' to give values to (it has: " + ComponentList(object) + ")");
    if (!Assign(**it, entry.second, context)) return false;
  }
  for (const ComponentModel& component : patch.components)
    if (!AddComponent(object, component, context)) return false;
  for (const ObjectModel& child : patch.children)
    if (!BuildNode(child, &transform, context)) return false;
  return true;
}

bool SceneBuilder::AddComponent(GameObject& object, const ComponentModel& model, const Context& context) {
  auto created = ComponentRegistry::Create(model.type);
  if (!created) return Fail(*context.file, ObjectPaths::Of(object), "unknown component type '" + model.type + "'");
  Component* component = object.AddComponent(std::move(created));
  if (!model.enabled) component->SetEnabled(false);
  return Assign(*component, model.fields, context);
}

bool SceneBuilder::Assign(Component& component, const Json& fields, const Context& context) {
  FieldReader::Source source{*context.file, nullptr, context.instanceRoot};
  if (!FieldReader::Read(component, fields, FieldReader::Pass::Values, source, &error_)) return false;
  // Stores addresses, not copies, so the fields and the file name must outlive the binding. A
  // component patched by both template and user has a binding for each, and Finish goes through
  // them in that same order.
  bindings_.push_back({&component, &fields, context.file, context.instanceRoot});
  return true;
}

void SceneBuilder::SetActive(GameObject& object, bool active) {
  // For a held root the flag is just noted, as activating it now would end the hold before
  // references are resolved. The last patch wins: a template's false followed by the instance's
  // true leaves true.
  for (auto& [held, flag] : held_)
    if (held == &object) {
      flag = active;
      return;
    }
  object.SetActive(active);
}

bool SceneBuilder::Finish() {
  for (const Binding& b : bindings_) {
    FieldReader::Source source{*b.file, &references_, b.instanceRoot};
    if (!FieldReader::Read(*b.component, *b.fields, FieldReader::Pass::References, source, &error_)) return false;
  }
  bindings_.clear();
  // Reached only when every reference has resolved. On an earlier failure held_ stays filled, and
  // BuildAlone uses it to find what must be destroyed.
  for (auto& [object, active] : std::exchange(held_, {})) object->SetActive(active);
  return true;
}

GameObject* SceneBuilder::BuildAlone(const ObjectModel& model, Transform* parent, const std::string& file,
                                     const std::function<void(GameObject&)>& prepare, std::string* error) {
  // Declared outside the batch's scope because the objects are checked and destroyed after the
  // batch has closed.
  std::vector<Ref<GameObject>> leftovers;
  GameObject* root = nullptr;
  {
    CreationBatch batch;
    try {
      root = Build(model, parent, file);
      // The root is still inactive here, so changes made by the callback are in place before
      // anything wakes.
      if (root && prepare) prepare(*root);
      if (root && !Finish()) root = nullptr;
    } catch (const std::exception& e) {
      error_ = std::string("building failed: ") + e.what();
      root = nullptr;
    } catch (...) {
      error_ = "building failed";
      root = nullptr;
    }
    if (!root) {
      batch.Abandon();
      // A failed build leaves root null, so the partial tree can be reached only through held_.
      for (auto& [object, active] : held_) leftovers.emplace_back(object);
    }
  }
  // Inside an enclosing batch Abandon() has no effect; the roots are still inactive and unwoken,
  // so destroying them runs no hook either.
  for (auto& object : leftovers)
    if (object) Destroy(object.get());
  if (!root) SetError(error, error_);
  return root;
}

}  // namespace engine
