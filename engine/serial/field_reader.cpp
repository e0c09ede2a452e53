/*
 * Fills a component from a Json object by letting the component announce its fields to a Visitor,
 * which looks each one up by name. The same walk serves both passes: Values converts plain values,
 * sizes lists and refuses unknown names, while References assigns reference slots and nothing
 * else. Values must run first, because the second pass visits only list elements that exist by
 * then. Nested lists and records get their own Visitor but share one Failure, so the first problem
 * silences the rest of the walk and Read reports it.
 */
#include "engine/serial/field_reader.h"

#include <algorithm>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/game_object.h"
#include "engine/serial/field_values.h"

namespace engine {
namespace {

namespace fv = field_values;

// One instance is shared by reference between the top visitor and the nested ones, which is how an
// error deep in a list stops the outer levels too.
struct Failure {
  bool failed = false;
  std::string field;
  std::string message;
};

// Reads one level of the value tree: a component's or record's object (by field name), or a
// single list element.
class Visitor final : public FieldVisitor {
 public:
  Visitor(FieldReader::Pass pass, const FieldReader::Source& source, GameObject& holder, const Json& frame,
          bool element, std::string path, Failure& failure)
      : pass_(pass),
        source_(source),
        holder_(holder),
        frame_(frame),
        element_(element),
        path_(std::move(path)),
        failure_(failure) {}

  void Field(std::string_view name, bool& value) override {
    Value(name, value, "true or false", [](const Json& v, bool& out) {
      // No conversion is made: 0, 1 and "true" are refused.
      if (!v.is_boolean()) return false;
      out = v.get<bool>();
      return true;
    });
  }
  void Field(std::string_view name, std::int32_t& value) override {
    Value(name, value, "a 32-bit integer", fv::ReadInt32);
  }
  void Field(std::string_view name, float& value) override {
    Value(name, value, "a number", fv::ReadFloat, fv::ExpectedFloats);
  }
  void Field(std::string_view name, double& value) override { Value(name, value, "a number", fv::ReadNumber); }
  void Field(std::string_view name, std::string& value) override {
    Value(name, value, "a string", [](const Json& v, std::string& out) {
      if (!v.is_string()) return false;
      out = v.get<std::string>();
      return true;
    });
  }
  void Field(std::string_view name, Vec2& value) override {
    Value(name, value, fv::kExpectVec2, fv::ReadVec2, fv::ExpectedFloats);
  }
  void Field(std::string_view name, Vec3& value) override {
    // The lambda supplies the default z, so [1, 2] sets the field to (1, 2, 0) and does not keep
    // the z it had.
    Value(
        name, value, fv::kExpectVec3, [](const Json& v, Vec3& out) { return fv::ReadVec3(v, out, 0); },
        fv::ExpectedFloats);
  }
  void Field(std::string_view name, Color& value) override { Value(name, value, fv::kExpectColor, fv::ReadColor); }
  void Field(std::string_view name, Color32& value) override {
    Value(name, value, fv::kExpectColor32, fv::ReadColor32);
  }

  void EnumField(std::string_view name, std::int32_t& value, std::span<const std::string_view> names) override {
    std::string expected = "an integer";
    // Without names there is no range to check, and any 32-bit integer is accepted.
    if (!names.empty()) {
      expected = "one of ";
      for (std::size_t i = 0; i < names.size(); ++i) expected += (i ? ", " : "") + std::string(names[i]);
      expected += " (or its number)";
    }
    // With names Off and On, "On" and 1 both give 1, while "on" and 2 are refused. A refused
    // number may already be in out, which is harmless because Value passes a temporary.
    Value(name, value, expected, [&](const Json& v, std::int32_t& out) {
      if (v.is_string()) {
        auto it = std::find(names.begin(), names.end(), v.get_ref<const std::string&>());
        if (it == names.end()) return false;
        out = static_cast<std::int32_t>(it - names.begin());
        return true;
      }
      if (!fv::ReadInt32(v, out)) return false;
      return names.empty() || (out >= 0 && static_cast<std::size_t>(out) < names.size());
    });
  }

  void RefField(std::string_view name, RefSlot& slot) override {
    // Looked up before the pass is tested, so that the Values pass also records the name;
    // otherwise RefuseUnknown would reject reference fields.
    const Json* v = Lookup(name);
    if (!v || pass_ != FieldReader::Pass::References) return;
    GameObject* target = nullptr;
    std::string error;
    if (!source_.references->Resolve(*v, RefContext{&holder_, source_.instanceRoot}, target, &error)) {
      Fail(FieldPath(name), error);
    } else if (!slot.Assign(target)) {
      Fail(FieldPath(name), "expected an object with a '" + std::string(slot.TypeName()) + "' component, '" +
                                ObjectPaths::Of(*target) + "' has none");
    }
  }

  void ListField(std::string_view name, ListSlot& list) override {
    const Json* v = Lookup(name);
    if (!v) return;
    if (!v->is_array()) {
      // A wrong shape is reported in the Values pass; the References pass just skips it.
      if (pass_ == FieldReader::Pass::Values) Fail(FieldPath(name), fv::Expected("an array", *v));
      return;
    }
    std::size_t count = v->size();
    if (pass_ == FieldReader::Pass::Values) {
      // The elements must exist before VisitElement can reach them.
      list.Resize(count);
    } else {
      // A later override may have replaced this list; its own pass fills the rest.
      count = std::min(count, list.Size());
    }
    for (std::size_t i = 0; i < count && !failure_.failed; ++i) {
      // The element visitor's path is complete, index included, so a field x of a record in the
      // third element of items is reported as items[2].x.
      Visitor element(pass_, source_, holder_, (*v)[i], true, FieldPath(name) + "[" + std::to_string(i) + "]",
                      failure_);
      list.VisitElement(i, element);
    }
  }

  void RecordField(std::string_view name, RecordSlot& record) override {
    const Json* v = Lookup(name);
    if (!v) return;
    if (!v->is_object()) {
      if (pass_ == FieldReader::Pass::Values) Fail(FieldPath(name), fv::Expected("an object", *v));
      return;
    }
    Visitor fields(pass_, source_, holder_, *v, false, FieldPath(name), failure_);
    record.VisitFields(fields);
    // Has to follow VisitFields, which is what fills the list of known names.
    if (pass_ == FieldReader::Pass::Values) fields.RefuseUnknown();
  }

  // Every name in the file must be a declared field.
  void RefuseUnknown() {
    // A list element has no field names to check.
    if (element_ || !frame_.is_object()) return;
    for (auto& [key, value] : frame_.items()) {
      if (failure_.failed) return;
      if (std::find(known_.begin(), known_.end(), key) != known_.end()) continue;
      std::string list;
      for (auto& k : known_) list += (list.empty() ? "" : ", ") + k;
      Fail(FieldPath(key), list.empty() ? "no such field (there are none)" : "no such field (fields: " + list + ")");
    }
  }

 private:
  // Finds the value for a field, or null when the file leaves it out, in which case the component
  // keeps what it has. Names are recorded even when absent, so the unknown-field message can list
  // them all. After a failure it returns null, which turns the remaining field calls into no-ops.
  // An element visitor's frame is the value itself.
  const Json* Lookup(std::string_view name) {
    if (failure_.failed) return nullptr;
    if (element_) return &frame_;
    known_.emplace_back(name);
    auto it = frame_.find(name);
    return it == frame_.end() ? nullptr : &*it;
  }

  std::string FieldPath(std::string_view name) const {
    if (element_) return path_;
    return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
  }

  void Fail(std::string field, std::string message) {
    // The first failure wins, as later ones may merely follow from it.
    if (failure_.failed) return;
    failure_ = {true, std::move(field), std::move(message)};
  }

  template <class T, class Read>
  void Value(std::string_view name, T& value, std::string_view expected, Read read,
             std::string (*explain)(std::string_view, const Json&) = fv::Expected) {
    const Json* v = Lookup(name);
    if (!v || pass_ != FieldReader::Pass::Values) return;
    // Parsed into a temporary, because readers may write part of their output before returning
    // false; the field changes only on success.
    T parsed{};
    if (read(*v, parsed)) {
      value = std::move(parsed);
    } else {
      Fail(FieldPath(name), explain(expected, *v));
    }
  }

  FieldReader::Pass pass_;
  const FieldReader::Source& source_;
  GameObject& holder_;
  const Json& frame_;
  bool element_;
  std::string path_;
  Failure& failure_;
  std::vector<std::string> known_;
};

}  // namespace

// The component must be attached to an object, which is dereferenced here. Fields assigned before
// a failure stay assigned: nothing is rolled back.
bool FieldReader::Read(Component& component, const Json& fields, Pass pass, const Source& source, std::string* error) {
  Failure failure;
  Visitor visitor(pass, source, *component.gameObject(), fields, false, "", failure);
  component.Fields(visitor);
  if (pass == Pass::Values) visitor.RefuseUnknown();
  if (!failure.failed) return true;
  SetError(error, fv::Located(source.file, ObjectPaths::Of(*component.gameObject()), component.TypeName(),
                              failure.field, failure.message));
  return false;
}

}  // namespace engine
