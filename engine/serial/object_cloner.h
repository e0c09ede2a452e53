#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/serial/template_library.h"

namespace engine {

// Copies a live object tree through its authored fields (dump, then load): references into the
// tree point into the copy, references outside it stay. Run-time state that is not an authored
// field is not copied; each component starts fresh, as from a template.
class ObjectCloner {
 public:
  // The copy keeps the original's local position, rotation and scale under `parent` (null: the
  // active scene) and wakes before this returns. Null with a message on failure.
  static GameObject* Clone(GameObject& original, Transform* parent, TemplateLibrary& templates, std::string* error);
};

}  // namespace engine
