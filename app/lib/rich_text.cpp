/*
 * Turns a marked-up string into lines of coloured runs. ParseRichText looks for '<' and '>' pairs
 * and passes plain text and colour changes to a Builder, which holds the open colours and the
 * lines so far. Text is coloured as it is appended, so what stands before a tag must go in before
 * the tag takes effect.
 */
#include "app/lib/rich_text.h"

#include <array>
#include <cstdint>
#include <utility>

namespace app {
namespace {

bool ParseHex(std::string_view digits, engine::Color* out) {
  const auto color = engine::Color32::FromHex(digits);
  if (!color) return false;
  *out = color->ToColor();
  return true;
}

struct NamedColor {
  std::string_view name;
  std::string_view hex;
};

constexpr NamedColor kNamedColors[] = {
    {"aqua", "00ffff"},      {"black", "000000"},   {"blue", "0000ff"},    {"brown", "a52a2a"},  {"cyan", "00ffff"},
    {"darkblue", "0000a0"},  {"fuchsia", "ff00ff"}, {"green", "008000"},   {"grey", "808080"},   {"gray", "808080"},
    {"lightblue", "add8e6"}, {"lime", "00ff00"},    {"magenta", "ff00ff"}, {"maroon", "800000"}, {"navy", "000080"},
    {"olive", "808000"},     {"orange", "ffa500"},  {"purple", "800080"},  {"red", "ff0000"},    {"silver", "c0c0c0"},
    {"teal", "008080"},      {"white", "ffffff"},   {"yellow", "ffff00"},
};

std::string_view Unquote(std::string_view value) {
  // The length test keeps a lone quote from being taken for both ends of a pair.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

bool IsDroppedTag(std::string_view tag) {
  for (std::string_view name : {"b", "/b", "i", "/i", "/size"})
    if (tag == name) return true;
  return tag.starts_with("size=");
}

class Builder {
 public:
  // There is one line from the start, so Put has a line to write to; an empty text gives one empty
  // line and "a\n" gives two.
  explicit Builder(engine::Color base) : base_(base) { lines_.emplace_back(); }

  void Append(std::string_view text) {
    for (char c : text) {
      if (c == '\n') {
        lines_.emplace_back();
      } else if (c == '\r') {
        // Dropped so that "\r\n" makes a single break.
        continue;
      } else if (c == '\t') {
        Put("    ");
      } else {
        Put(std::string_view(&c, 1));
      }
    }
  }

  void PushColor(engine::Color color) {
    // Only the base alpha is applied, not that of an outer span: 0.5 in a label at 0.5 gives 0.25
    // at any depth.
    color.a *= base_.a;
    stack_.push_back(color);
  }
  void PopColor() {
    if (!stack_.empty()) stack_.pop_back();
  }

  std::vector<TextLine> Take() && { return std::move(lines_); }

 private:
  engine::Color Current() const { return stack_.empty() ? base_ : stack_.back(); }

  void Put(std::string_view piece) {
    TextLine& line = lines_.back();
    engine::Color color = Current();
    // Characters arrive one at a time, and joining those of equal colour keeps a word in one run.
    // A span without text adds no run.
    if (line.empty() || !(line.back().color == color)) line.push_back({std::string(), color});
    line.back().text.append(piece);
  }

  engine::Color base_;
  std::vector<engine::Color> stack_;
  std::vector<TextLine> lines_;
};

}  // namespace

bool ParseTextColor(std::string_view value, engine::Color* out) {
  value = Unquote(value);
  if (value.starts_with('#')) return ParseHex(value.substr(1), out);
  // Names must match exactly, so "Red" fails and its tag stays in the text.
  for (const NamedColor& named : kNamedColors)
    if (named.name == value) return ParseHex(named.hex, out);
  return false;
}

std::vector<TextLine> ParseRichText(std::string_view text, engine::Color base) {
  Builder builder(base);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t open = text.find('<', pos);
    if (open == std::string_view::npos) {
      builder.Append(text.substr(pos));
      break;
    }
    builder.Append(text.substr(pos, open - pos));
    std::size_t close = text.find('>', open + 1);
    if (close == std::string_view::npos) {
      builder.Append(text.substr(open));
      break;
    }
    std::string_view tag = text.substr(open + 1, close - open - 1);
    engine::Color color;
    if (tag.starts_with("color=") && ParseTextColor(tag.substr(6), &color)) {
      builder.PushColor(color);
    } else if (tag == "/color") {
      builder.PopColor();
    } else if (!IsDroppedTag(tag)) {
      // Not markup: keep the '<' and look for tags again right after it.
      builder.Append(text.substr(open, 1));
      // In "a < b <b>c" the first '<' pairs with the only '>', giving the unknown tag " b <b".
      // Stepping past just that '<' lets the real "<b>" be found next.
      pos = open + 1;
      continue;
    }
    pos = close + 1;
  }
  return std::move(builder).Take();
}

}  // namespace app
