#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/serial/reference_resolver.h"
#include "engine/serial/scene_model.h"

namespace engine {

// Assigns field values from a file to a component through its field visitor. A file is read in
// two passes: values first (unknown field names are refused, so typos cannot pass silently),
// then, once the whole tree exists, references.
class FieldReader {
 public:
  enum class Pass { Values, References };
  struct Source {
    std::string_view file;                    // for messages
    ReferenceResolver* references = nullptr;  // used by the References pass
    GameObject* instanceRoot = nullptr;       // set when the values come from a template file
  };

  // `fields` is a JSON object of field name -> value. On failure `error` names the file, the
  // object, the component and the field, and says what was expected.
  static bool Read(Component& component, const Json& fields, Pass pass, const Source& source, std::string* error);
};

}  // namespace engine
