#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Scene files are read, and dumps written, with object keys kept in file / declaration order.
using Json = nlohmann::ordered_json;

// The plain model of a scene or template file, checked for shape but not yet built. Field values
// stay JSON: only the component's own field visitor knows what they must be.

struct ComponentModel {
  std::string type;
  bool enabled = true;
  Json fields = Json::object();
};

struct ObjectModel;

// What a file says about one object: on a plain object its whole content, on a template instance
// (or a part of one, addressed by path) the changes laid over the template.
struct ObjectPatch {
  std::optional<Vec3> position;
  std::optional<Vec3> rotation;  // Euler degrees
  std::optional<Vec3> scale;
  std::optional<bool> active;
  std::vector<std::pair<std::string, Json>> fields;  // component type -> field values; instances only
  std::vector<ComponentModel> components;             // added after the template's own
  std::vector<ObjectModel> children;                  // added after the template's own
};

// A patch for a part of a template instance, by its path from the instance root.
struct PartPatch {
  std::string path;
  ObjectPatch patch;
};

struct ObjectModel {
  std::string name;          // may be empty on an instance: the template root's name is kept
  std::string parent;        // path of an earlier object; top-level scene objects only
  std::string templateName;  // non-empty: this object is an instance of that template
  ObjectPatch own;
  std::vector<PartPatch> overrides;
};

struct SceneModel {
  std::string file;
  std::string scene;
  std::vector<ObjectModel> objects;
};

struct TemplateModel {
  std::string file;
  std::string name;
  ObjectModel root;
};

}  // namespace engine
