#pragma once

#include <string>
#include <string_view>

#include "engine/serial/scene_model.h"

namespace engine {

// Parses JSON read from a file. Invalid JSON is reported with its line and column. Arrays and
// objects nested deeper than kMaxJsonDepth are refused before the tree is built: copying,
// comparing or printing such a tree recurses once per level and would overflow the stack.
class JsonText {
 public:
  static constexpr int kMaxJsonDepth = 256;

  static bool Parse(std::string_view text, const std::string& file, Json& out, std::string* error);
};

}  // namespace engine
