/*
 * Turns JSON into the scene and template models and refuses input whose shape is wrong. ParseScene
 * and ParseTemplate each make a Reader, which descends recursively: Object reads one object's
 * identity and hands the rest to Patch, Patch reads values and components and passes children to
 * List, and List calls Object for each entry. The first problem found stores a located message in
 * error_ and sends false up through the whole chain, so reading stops there. The output is filled
 * as reading goes, so after a failure it holds a partial model.
 */
#include "engine/serial/scene_parser.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/core/error.h"
#include "engine/serial/field_values.h"
#include "engine/serial/json_text.h"

namespace engine {
namespace {

using field_values::Describe;
using field_values::Expected;
using field_values::ExpectedFloats;

// Deeper trees are refused rather than risk the stack on hostile input.
constexpr int kMaxDepth = 64;

// Holds every key of kPatchKeys plus name, parent, template and overrides. Object checks an entry
// against this list before Patch sees it, so a key added for Patch must go in both lists or
// ordinary objects will refuse it.
constexpr std::array<std::string_view, 11> kObjectKeys = {"name",       "parent",   "template", "position",
                                                          "rotation",   "scale",    "active",   "fields",
                                                          "components", "children", "overrides"};
// The keys allowed inside an override. Without name, template, parent or overrides here, an
// override can neither rename a part nor carry overrides of its own.
constexpr std::array<std::string_view, 7> kPatchKeys = {"position", "rotation",   "scale",   "active",
                                                        "fields",   "components", "children"};
constexpr std::array<std::string_view, 3> kComponentKeys = {"type", "enabled", "fields"};
constexpr std::array<std::string_view, 2> kSceneKeys = {"scene", "objects"};

std::string JoinKeys(std::span<const std::string_view> keys) {
  std::string out;
  for (auto key : keys) out += (out.empty() ? "" : ", ") + std::string(key);
  return out;
}

// Builds the slash-separated path for messages: "House" and "Door" give "House/Door", while an
// empty parent gives the label alone, with no leading slash.
std::string ChildPath(const std::string& parent, const std::string& label) {
  return parent.empty() ? label : parent + "/" + label;
}

// How messages name an object: its name, or its place in the list when it has none yet.
std::string Label(const Json& entry, std::string fallback) {
  // List calls this before Object has checked the entry, so it may be any JSON value and the
  // is_object test must come before find. A name that is empty or not a string also gives the
  // fallback, so the error about it still has a place to point to.
  if (entry.is_object())
    if (auto name = entry.find("name"); name != entry.end() && name->is_string() && !name->get<std::string>().empty())
      return name->get<std::string>();
  return fallback;
}

// One Reader serves one document. Its methods return false after recording an error, and a caller
// must pass that on at once, since a later Fail would overwrite the message.
class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}
  const std::string& error() const { return error_; }

  // The depth counts from 0 at the root, so 64 still passes and 65 is refused. topLevel is true
  // only for entries of a scene's 'objects', and nameOptional only for a template's root.
  bool Object(const Json& json, const std::string& path, bool topLevel, bool nameOptional, int depth, ObjectModel& out) {
    if (!json.is_object()) return Fail(path, Expected("an object", json));
    if (depth > kMaxDepth) return Fail(path, "objects are nested more than " + std::to_string(kMaxDepth) + " deep");
    if (!KnownKeys(json, kObjectKeys, path, "")) return false;
    // The template is read before the name because it decides whether a missing name is allowed.
    if (!OptionalString(json, "template", path, out.templateName)) return false;
    // An absent key and an empty string both leave templateName empty, so contains tells them
    // apart: absent means a plain object, empty is an error.
    if (json.contains("template") && out.templateName.empty()) return Fail(path, "'template' is empty");
    const bool instance = !out.templateName.empty();
    if (!OptionalString(json, "name", path, out.name)) return false;
    if (!json.contains("name") && !instance && !nameOptional) return Fail(path, "missing 'name'");
    if (json.contains("name") && out.name.empty()) return Fail(path, "'name' is empty");
    // A slash separates the names in an object path, so a name such as "a/b" would read as two
    // levels.
    if (out.name.find('/') != std::string::npos) return Fail(path, "object names cannot contain '/'");
    if (!OptionalString(json, "parent", path, out.parent)) return false;
    if (json.contains("parent") && !topLevel) return Fail(path, "'parent' is only for top-level scene objects");
    // kObjectKeys admits 'fields' and 'overrides' for any object, so plain objects that use them
    // have to be turned away here.
    if (!instance) {
      if (json.contains("fields"))
        return Fail(path, "'fields' is for template instances; a plain object lists its values in 'components'");
      if (json.contains("overrides")) return Fail(path, "'overrides' is for template instances");
    }
    if (!Patch(json, path, depth, out.own)) return false;
    if (auto it = json.find("overrides"); it != json.end()) {
      if (!it->is_object()) return Fail(path, "'overrides': " + Expected("an object of paths", *it));
      for (auto& [key, value] : it->items()) {
        if (key.empty()) return Fail(path, "'overrides': an empty path; the root's values go on the instance itself");
        const std::string partPath = path + "/" + key;
        if (!value.is_object()) return Fail(partPath, Expected("an object", value));
        if (!KnownKeys(value, kPatchKeys, partPath, "override ")) return false;
        ObjectPatch patch;
        // The same depth is passed on, since an override is not a level of its own; children
        // listed inside it still get depth + 1.
        if (!Patch(value, partPath, depth, patch)) return false;
        out.overrides.push_back({key, std::move(patch)});
      }
    }
    return true;
  }

  bool SceneDocument(const Json& json, SceneModel& out) {
    if (!json.is_object()) return Fail("", "a scene file must be an object, got " + Describe(json));
    if (!KnownKeys(json, kSceneKeys, "", "")) return false;
    auto scene = json.find("scene");
    // A missing 'scene' has no value to dereference, so a null Json stands in for it when the
    // message is built.
    if (scene == json.end() || !scene->is_string() || scene->get<std::string>().empty())
      return Fail("", "'scene': " + Expected("the scene's name", scene == json.end() ? Json() : *scene));
    out.scene = scene->get<std::string>();
    // 'objects' may be left out, which succeeds and leaves out.objects as it was.
    if (auto objects = json.find("objects"); objects != json.end())
      return List(*objects, "", "objects", true, 0, out.objects);
    return true;
  }

 private:
  // Returns false in every case, so a check can record its message and leave in one return
  // statement.
  bool Fail(const std::string& path, const std::string& message) {
    error_ = field_values::Located(file_, path, "", "", message);
    return false;
  }

  // The text in what goes directly before "key" in the message, so it brings its own trailing
  // space: "override " gives "unknown override key".
  bool KnownKeys(const Json& json, std::span<const std::string_view> keys, const std::string& path, const char* what) {
    for (auto& [key, value] : json.items())
      if (std::find(keys.begin(), keys.end(), key) == keys.end())
        return Fail(path, "unknown " + std::string(what) + "key '" + key + "' (known keys: " + JoinKeys(keys) + ")");
    return true;
  }

  // An absent key succeeds and leaves out as it was; a key that is present but null fails like
  // other non-strings.
  bool OptionalString(const Json& json, const char* key, const std::string& path, std::string& out) {
    auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_string()) return Fail(path, "'" + std::string(key) + "': " + Expected("a string", *it));
    out = it->get<std::string>();
    return true;
  }

  // The read callback both checks the value and stores it, returning false when it is malformed.
  // explain then words the message; position, rotation and scale pass ExpectedFloats in place of
  // the default.
  template <class Read>
  bool OptionalValue(const Json& json, const char* key, const std::string& path, std::string_view expected, Read read,
                     std::string (*explain)(std::string_view, const Json&) = Expected) {
    auto it = json.find(key);
    if (it == json.end()) return true;
    if (!read(*it)) return Fail(path, "'" + std::string(key) + "': " + explain(expected, *it));
    return true;
  }

  bool Patch(const Json& json, const std::string& path, int depth, ObjectPatch& out) {
    using namespace field_values;
    // emplace runs inside the callbacks, so only when the key is present; an absent key leaves its
    // member untouched. The && chain stops at the first bad value, which keeps that value's
    // message.
    bool ok = OptionalValue(
                  json, "position", path, kExpectVec3,
                  [&](const Json& v) { return ReadVec3(v, out.position.emplace(), 0); }, ExpectedFloats) &&
              OptionalValue(
                  json, "rotation", path, kExpectRotation,
                  [&](const Json& v) { return ReadRotation(v, out.rotation.emplace()); }, ExpectedFloats) &&
              OptionalValue(
                  json, "scale", path, kExpectVec3, [&](const Json& v) { return ReadVec3(v, out.scale.emplace(), 1); },
                  ExpectedFloats) &&
              OptionalValue(json, "active", path, "true or false", [&](const Json& v) {
                if (!v.is_boolean()) return false;
                out.active = v.get<bool>();
                return true;
              });
    if (!ok) return false;
    if (auto it = json.find("fields"); it != json.end()) {
      if (!it->is_object()) return Fail(path, "'fields': " + Expected("an object of component types", *it));
      // Only the shape is checked: type names and the fields under them are stored as they come,
      // without looking up whether they exist.
      for (auto& [type, values] : it->items()) {
        if (!values.is_object()) return Fail(path, "'fields' of '" + type + "': " + Expected("an object", values));
        out.fields.emplace_back(type, values);
      }
    }
    if (auto it = json.find("components"); it != json.end() && !Components(*it, path, out.components)) return false;
    // This is the one place where depth grows, so kMaxDepth limits nesting through children.
    // Passing topLevel as false makes a 'parent' key in a child an error.
    if (auto it = json.find("children"); it != json.end())
      return List(*it, path, "children", false, depth + 1, out.children);
    return true;
  }

  bool Components(const Json& json, const std::string& path, std::vector<ComponentModel>& out) {
    if (!json.is_array()) return Fail(path, "'components': " + Expected("an array", json));
    for (const Json& entry : json) {
      if (!entry.is_object()) return Fail(path, "'components': " + Expected("an object per component", entry));
      // The type is settled before the other keys so that later messages can name the component
      // through FailIn.
      auto type = entry.find("type");
      if (type == entry.end() || !type->is_string() || type->get<std::string>().empty())
        return Fail(path, "a component's 'type': " + Expected("a type name", type == entry.end() ? Json() : *type));
      // The reference is good for this iteration only, as the next emplace_back may move the
      // vector. Two entries of the same type become two models.
      ComponentModel& model = out.emplace_back();
      model.type = type->get<std::string>();
      for (auto& [key, value] : entry.items())
        if (std::find(kComponentKeys.begin(), kComponentKeys.end(), key) == kComponentKeys.end())
          return FailIn(path, model.type, "unknown key '" + key + "' (known keys: " + JoinKeys(kComponentKeys) + ")");
      // Without the key, model.enabled keeps the default from ComponentModel.
      if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
        if (!enabled->is_boolean()) return FailIn(path, model.type, "'enabled': " + Expected("true or false", *enabled));
        model.enabled = enabled->get<bool>();
      }
      if (auto fields = entry.find("fields"); fields != entry.end()) {
        if (!fields->is_object()) return FailIn(path, model.type, "'fields': " + Expected("an object", *fields));
        model.fields = *fields;
      }
    }
    return true;
  }

  bool FailIn(const std::string& path, const std::string& component, const std::string& message) {
    error_ = field_values::Located(file_, path, component, "", message);
    return false;
  }

  bool List(const Json& json, const std::string& path, const char* key, bool topLevel, int depth,
            std::vector<ObjectModel>& out) {
    if (!json.is_array()) return Fail(path, "'" + std::string(key) + "': " + Expected("an array", json));
    // The index serves as the label of an unnamed entry and counts from 0: under "House", the
    // third one is reported as "House/#2".
    for (std::size_t i = 0; i < json.size(); ++i) {
      const Json& entry = json[i];
      // The new element is filled in place. The recursion grows the element's own children and not
      // out, so the reference holds until the next turn of the loop.
      if (!Object(entry, ChildPath(path, Label(entry, "#" + std::to_string(i))), topLevel, false, depth,
                  out.emplace_back()))
        return false;
    }
    return true;
  }

  // Held by reference, so the file string must outlive the Reader; ParseScene and ParseTemplate
  // both keep the Reader within one call.
  const std::string& file_;
  std::string error_;
};

}  // namespace

bool SceneParser::ParseJson(std::string_view text, const std::string& file, Json& out, std::string* error) {
  return JsonText::Parse(text, file, out, error);
}

bool SceneParser::ParseScene(const Json& document, const std::string& file, SceneModel& out, std::string* error) {
  Reader reader(file);
  out.file = file;
  if (reader.SceneDocument(document, out)) return true;
  engine::SetError(error, reader.error());
  return false;
}

bool SceneParser::ParseTemplate(const Json& document, const std::string& file, const std::string& name,
                                TemplateModel& out, std::string* error) {
  Reader reader(file);
  out.file = file;
  out.name = name;
  // With topLevel false, a template's root cannot have a 'parent'.
  if (!reader.Object(document, Label(document, ""), false, true, 0, out.root)) {
    engine::SetError(error, reader.error());
    return false;
  }
  // Only a plain root takes its name from the template: "props/crate" has its slash at index 5, so
  // substr(6) gives "crate". A root that is itself an instance keeps its empty name, as nameless
  // instances in a list do.
  if (out.root.name.empty() && out.root.templateName.empty()) {
    auto slash = name.rfind('/');
    out.root.name = slash == std::string::npos ? name : name.substr(slash + 1);
  }
  return true;
}

}  // namespace engine
