/*
 * Turns live components and object trees into Json. Component::Fields drives a Visitor, which
 * stores what it is handed in the Json it was built on; a list or record gets a nested Visitor on
 * a fresh Json, stored under its name once filled. DumpObject recurses through the children and
 * uses DumpComponent for what each object carries. The free functions share one dumper that writes
 * references as paths and rounds numbers, while other callers choose both through the constructor.
 */
#include "engine/serial/field_dumper.h"

#include "engine/serial/reference_resolver.h"

namespace engine {
namespace {

namespace fv = field_values;

// Writes one level of the value tree: fields into an object by name, or list elements in order.
class Visitor final : public FieldVisitor {
 public:
  Visitor(Json& out, bool element, const ObjectDumper::RefWriter& references, fv::Precision precision)
      : out_(out), element_(element), references_(references), precision_(precision) {}

  void Field(std::string_view name, bool& value) override { Put(name, value); }
  void Field(std::string_view name, std::int32_t& value) override { Put(name, value); }
  void Field(std::string_view name, float& value) override { Put(name, fv::WriteFloat(value, precision_)); }
  void Field(std::string_view name, double& value) override { Put(name, fv::WriteDouble(value, precision_)); }
  void Field(std::string_view name, std::string& value) override { Put(name, value); }
  void Field(std::string_view name, Vec2& value) override { Put(name, fv::WriteVec2(value, precision_)); }
  void Field(std::string_view name, Vec3& value) override { Put(name, fv::WriteVec3(value, precision_)); }
  void Field(std::string_view name, Color& value) override { Put(name, fv::WriteColor(value, precision_)); }
  void Field(std::string_view name, Color32& value) override { Put(name, fv::WriteColor32(value)); }

  void EnumField(std::string_view name, std::int32_t& value, std::span<const std::string_view> names) override {
    // A number with no name is written as it stands, so the span is not indexed out of range: with
    // names A and B, 1 becomes "B" and 5 stays 5.
    if (value >= 0 && static_cast<std::size_t>(value) < names.size()) {
      Put(name, std::string(names[static_cast<std::size_t>(value)]));
    } else {
      Put(name, value);
    }
  }

  void RefField(std::string_view name, RefSlot& slot) override {
    GameObject* target = slot.Target();
    // The writer takes a reference, so an empty slot has to become null here.
    Put(name, target ? references_(*target) : Json(nullptr));
  }

  void ListField(std::string_view name, ListSlot& list) override {
    // Starts as an array, not a default Json, so that a list with no elements is written as [] and
    // not null.
    Json elements = Json::array();
    Visitor visitor(elements, true, references_, precision_);
    for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, visitor);
    Put(name, std::move(elements));
  }

  void RecordField(std::string_view name, RecordSlot& record) override {
    Json fields = Json::object();
    Visitor visitor(fields, false, references_, precision_);
    record.VisitFields(visitor);
    Put(name, std::move(fields));
  }

 private:
  // In element mode the name is ignored and the value appended, so the order of calls gives the
  // index. Otherwise the name is the key, and a name used twice keeps the later value.
  void Put(std::string_view name, Json value) {
    if (element_) {
      out_.push_back(std::move(value));
    } else {
      out_[std::string(name)] = std::move(value);
    }
  }

  Json& out_;
  bool element_;
  // Borrowed from the dumper, as out_ is from the caller, so a visitor must not outlive the call
  // that made it.
  const ObjectDumper::RefWriter& references_;
  fv::Precision precision_;
};

// Built on first use and kept for the rest of the run.
const ObjectDumper& ToolDumper() {
  static const ObjectDumper dumper([](GameObject& target) -> Json { return ObjectPaths::Of(target); },
                                   fv::Precision::Rounded);
  return dumper;
}

}  // namespace

ObjectDumper::ObjectDumper(RefWriter references, field_values::Precision precision)
    : references_(std::move(references)), precision_(precision) {}

Json ObjectDumper::DumpFields(Component& component) const {
  Json fields = Json::object();
  Visitor visitor(fields, false, references_, precision_);
  component.Fields(visitor);
  return fields;
}

Json ObjectDumper::DumpComponent(Component& component) const {
  Json out = Json::object();
  out["type"] = std::string(component.TypeName());
  if (!component.enabled()) out["enabled"] = false;
  out["fields"] = DumpFields(component);
  return out;
}

Json ObjectDumper::DumpObject(GameObject& object) const {
  const Transform& t = object.transform();
  Json out = Json::object();
  out["name"] = object.name();
  out["active"] = object.activeSelf();
  out["position"] = fv::WriteVec3(t.localPosition, precision_);
  out["rotation"] = fv::WriteRotation(t.localEulerAngles, precision_);
  out["scale"] = fv::WriteVec3(t.localScale, precision_);
  if (!object.components().empty()) {
    // This reference points into out, so add no other key to out until the loop is done: that
    // could move the array, depending on the container behind Json.
    Json& components = out["components"] = Json::array();
    for (auto& c : object.components()) components.push_back(DumpComponent(*c));
  }
  if (t.childCount() > 0) {
    Json& children = out["children"] = Json::array();
    for (GameObject* child : t.children()) children.push_back(DumpObject(*child));
  }
  return out;
}

Json DumpComponent(Component& component) { return ToolDumper().DumpComponent(component); }

Json DumpObject(GameObject& object) { return ToolDumper().DumpObject(object); }

Json DumpScene(const Scene& scene) {
  Json out = Json::object();
  out["scene"] = scene.name();
  // Set before the loop, so a scene with no live roots still has an empty "objects" array.
  Json& objects = out["objects"] = Json::array();
  for (GameObject* root : scene.rootObjects())
    if (root->IsAlive()) objects.push_back(DumpObject(*root));
  return out;
}

}  // namespace engine
