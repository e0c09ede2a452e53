#pragma once

#include <string>
#include <utility>

namespace engine {

// Functions that can fail take `std::string* error` last and say why there, only when they fail;
// a caller that does not want the text passes null (docs/style.md).
inline void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace engine
