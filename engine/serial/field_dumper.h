#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/serial/field_values.h"
#include "engine/serial/scene_model.h"

namespace engine {

// Writes live objects in the file's shapes: every authored field by name, in declaration order.
class ObjectDumper {
 public:
  // How a reference to a live object is written.
  using RefWriter = std::function<Json(GameObject& target)>;

  ObjectDumper(RefWriter references, field_values::Precision precision);

  // {"type": ..., "enabled": false (only when disabled), "fields": {...}}
  Json DumpComponent(Component& component) const;
  // {"name", "active", "position", "rotation", "scale", "components", "children"}; the last two
  // only when not empty.
  Json DumpObject(GameObject& object) const;
  Json DumpFields(Component& component) const;

 private:
  RefWriter references_;
  field_values::Precision precision_;
};

// Dumps for tools and the inspector: references as paths from the scene root, numbers rounded
// (6 significant digits for floats, 10 for doubles) so that the same run prints the same text.
Json DumpComponent(Component& component);
Json DumpObject(GameObject& object);
// {"scene": name, "objects": [...]}
Json DumpScene(const Scene& scene);

}  // namespace engine
