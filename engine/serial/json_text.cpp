#include "engine/serial/json_text.h"

#include <algorithm>

namespace engine {
namespace {

struct TextPosition {
  std::size_t line = 1, column = 1;
};

TextPosition PositionOf(std::string_view text, std::size_t offset) {
  TextPosition at;
  for (std::size_t i = 0; i < std::min(offset, text.size()); ++i) {
    if (text[i] == '\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return at;
}

std::string At(const std::string& file, std::string_view text, std::size_t offset) {
  const TextPosition at = PositionOf(text, offset);
  return file + ": invalid JSON at line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": ";
}

// The offset of the first bracket that opens level limit + 1, or npos. Brackets inside strings
// do not count; malformed text is left to the parser.
std::size_t TooDeepAt(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

bool JsonText::Parse(std::string_view text, const std::string& file, Json& out, std::string& error) {
  if (auto deep = TooDeepAt(text, kMaxJsonDepth); deep != std::string_view::npos) {
    error = At(file, text, deep) + "arrays and objects are nested more than " + std::to_string(kMaxJsonDepth) +
            " deep";
    return false;
  }
  try {
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::exception& e) {
    // The library's own position text varies; count lines and columns from the byte offset.
    auto* parse = dynamic_cast<const Json::parse_error*>(&e);
    const std::size_t byte = parse ? parse->byte : 0;
    std::string reason = e.what();
    if (auto colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
    error = At(file, text, byte == 0 ? 0 : byte - 1) + reason;
    return false;
  }
}

}  // namespace engine
