#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/serial/scene_model.h"

namespace engine {

// Where a reference was written: the object whose field holds it, and the template instance
// whose file it came from (null when it came from a scene file or a call).
struct RefContext {
  GameObject* holder = nullptr;
  GameObject* instanceRoot = nullptr;
};

// Turns a reference value into the object it names, once the whole tree exists.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  // Sets target (null for "none"); false with a message when the value names nothing usable.
  virtual bool Resolve(const Json& value, const RefContext& where, GameObject*& target, std::string* error) = 0;
};

// Objects by path: names joined with '/'.
class ObjectPaths {
 public:
  // From the scene root: "Level/Stations/Station1".
  static std::string Of(const GameObject& object);
  // The one object at a plain path whose first name is looked for in `top` (a scene's roots or
  // an object's children). None and several are both errors: a path must name one object.
  static GameObject* FindBelow(std::span<GameObject* const> top, std::string_view path, std::string* error);
};

// References as files write them: "A/B" (from the scene's roots, or inside a template from the
// instance root's children), "/A/B" (from the scene's roots anywhere), "." / "./A" / "../A"
// (from the object holding the field), each optionally followed by ":ComponentType", which the
// target must have. null or "" is no object.
class PathResolver final : public ReferenceResolver {
 public:
  bool Resolve(const Json& value, const RefContext& where, GameObject*& target, std::string* error) override;
};

}  // namespace engine
