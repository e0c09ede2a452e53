#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// Component types by the names scene files use. Each library registers its own types
// (RegisterUiComponents, ...); the program calls those once at start.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  static void Register() {
    Register(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
  }
  static void Register(std::string name, Factory factory);
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Contains(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace engine
