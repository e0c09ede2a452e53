#include "engine/serial/json_text.h"

#include <algorithm>

#include "engine/core/error.h"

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

// The parser quotes what it read last; from a binary file that is raw bytes, which must not reach
// a terminal as they are.
std::string Printable(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xf];
    }
  }
  return shown;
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

bool JsonText::Parse(std::string_view text, const std::string& file, Json& out, std::string* error) {
  if (auto deep = TooDeepAt(text, kMaxJsonDepth); deep != std::string_view::npos) {
    engine::SetError(error, At(file, text, deep) + "arrays and objects are nested more than " +
                                std::to_string(kMaxJsonDepth) + " deep");
    return false;
  }
  try {
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::exception& e) {
    // The library's own position text varies; count lines and columns from the byte offset.
    std::string reason = e.what();
    std::size_t offset = 0;
    if (auto* parse = dynamic_cast<const Json::parse_error*>(&e)) {
      offset = parse->byte == 0 ? 0 : parse->byte - 1;
      if (auto colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
    } else {
      // Other failures (a number too large: "number overflow parsing '1e400'") carry no offset;
      // the token they quote shows where.
      if (auto tag = reason.find("] "); reason.starts_with("[json.exception") && tag != std::string::npos)
        reason = reason.substr(tag + 2);
      if (auto open = reason.find('\''), close = reason.rfind('\''); open != std::string::npos && close > open)
        offset = std::min(text.find(reason.substr(open + 1, close - open - 1)), text.size());
    }
    engine::SetError(error, At(file, text, offset) + Printable(reason));
    return false;
  }
}

}  // namespace engine
