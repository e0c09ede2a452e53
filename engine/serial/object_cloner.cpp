/*
 * Copies an object tree by describing it as an ObjectModel and building that model under the given
 * parent. One CloneReferences serves both halves: Write turns references into indices while the
 * fields are dumped, and Resolve turns them back during the build. SetCopies has to run in
 * between, once the new objects exist and before references are resolved. The indices hold only
 * while original and copy have the same tree shape.
 */
#include "engine/serial/object_cloner.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/error.h"
#include "engine/serial/field_dumper.h"
#include "engine/serial/field_values.h"
#include "engine/serial/scene_builder.h"

namespace engine {
namespace {

// Used for originals and copies alike, so that equal positions mean matching objects.
void PreOrder(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (GameObject* child : root.transform().children()) PreOrder(*child, out);
}

// References in a clone's values: n >= 0 is the n-th object of the copied tree in pre-order,
// -(k + 1) the k-th outside object. Indices rather than paths, so that equal names cannot mislead.
class CloneReferences final : public ReferenceResolver {
 public:
  explicit CloneReferences(const std::vector<GameObject*>& originals) : originals_(originals) {}

  // The third object of the tree gives 2; the first two outside objects give -1 and -2. Outside
  // numbers start at -1 because 0 is the root. An outside object referenced twice simply gets two
  // entries.
  Json Write(GameObject& target) {
    auto it = std::find(originals_.begin(), originals_.end(), &target);
    if (it != originals_.end()) return static_cast<std::int64_t>(it - originals_.begin());
    outside_.emplace_back(&target);
    return -static_cast<std::int64_t>(outside_.size());
  }

  void SetCopies(GameObject& root) {
    copies_.clear();
    PreOrder(root, copies_);
  }

  bool Resolve(const Json& value, const RefContext&, GameObject*& target, std::string* error) override {
    target = nullptr;
    if (value.is_null()) return true;
    // Values come from Write, so the type is not checked.
    const auto index = value.get<std::int64_t>();
    if (index >= 0) {
      if (static_cast<std::size_t>(index) >= copies_.size()) {
        SetError(error, "the copy's tree differs from the original's");
        return false;
      }
      target = copies_[static_cast<std::size_t>(index)];
    } else {
      // Undoes Write's numbering: -1 is entry 0, -3 is entry 2.
      target = outside_[static_cast<std::size_t>(-index - 1)].get();  // null if it has gone since
    }
    return true;
  }

 private:
  // Borrowed, so the vector must outlive this object and stay unchanged once indices have been
  // written.
  const std::vector<GameObject*>& originals_;
  std::vector<Ref<GameObject>> outside_;
  std::vector<GameObject*> copies_;
};

ObjectModel Describe(GameObject& object, const ObjectDumper& dumper) {
  ObjectModel model;
  model.name = object.name();
  const Transform& t = object.transform();
  model.own.position = t.localPosition;
  model.own.rotation = t.localEulerAngles;
  model.own.scale = t.localScale;
  model.own.active = object.activeSelf();
  for (auto& c : object.components())
    model.own.components.push_back({std::string(c->TypeName()), c->enabled(), dumper.DumpFields(*c)});
  for (GameObject* child : t.children()) model.own.children.push_back(Describe(*child, dumper));
  return model;
}

}  // namespace

GameObject* ObjectCloner::Clone(GameObject& original, Transform* parent, TemplateLibrary& templates,
                                std::string* error) {
  if (!original.IsAlive()) {
    SetError(error, "cannot copy a destroyed object");
    return nullptr;
  }
  std::vector<GameObject*> originals;
  PreOrder(original, originals);
  CloneReferences references(originals);
  // Exact precision, since rounding would make the copy's values drift from the original's.
  ObjectDumper dumper([&](GameObject& target) { return references.Write(target); }, field_values::Precision::Exact);
  ObjectModel model;
  try {
    // The model is complete before building starts, so a failure here leaves no half-made copy,
    // and a parent inside the original does not make the copy contain itself.
    model = Describe(original, dumper);
  } catch (const std::exception& e) {
    SetError(error, std::string("cannot copy '") + original.name() + "': " + e.what());
    return nullptr;
  }
  const std::string label = "copy of '" + ObjectPaths::Of(original) + "'";
  SceneBuilder builder(templates, references);
  return builder.BuildAlone(
      model, parent, label, [&](GameObject& root) { references.SetCopies(root); }, error);
}

}  // namespace engine
