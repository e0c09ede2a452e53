/*
 * Measures labels and turns them into draw commands. Sizes are taken from the string without its
 * colour tags, through one measure shared by all labels or an estimate when none is installed. The
 * draw command keeps the tags and carries a font size scaled to the screen.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Built on first use, so installing a measure does not depend on the order in which statics are
// initialised.
Text::Measure& InstalledMeasure() {
  static Text::Measure measure;
  return measure;
}

// The widest line sets the width: "ab\ncde" at size 20 gives 3 characters and 2 lines, so 33 by
// 48. An empty string still counts as one line.
Vec2 EstimateSize(std::string_view plain, float fontSize) {
  std::size_t longest = 0, current = 0, lines = 1;
  for (unsigned char ch : plain) {
    if (ch == '\n') {
      ++lines;
      current = 0;
      continue;
    }
    if ((ch & 0xC0) != 0x80) longest = std::max(longest, ++current);  // count code points
  }
  return {static_cast<float>(longest) * 0.55f * fontSize, static_cast<float>(lines) * 1.2f * fontSize};
}

DrawCommand::Align ToCommandAlign(TextAlignment a) {
  switch (a) {
    case TextAlignment::Left:
      return DrawCommand::Align::Left;
    case TextAlignment::Center:
      return DrawCommand::Align::Center;
    case TextAlignment::Right:
      return DrawCommand::Align::Right;
  }
  return DrawCommand::Align::Center;
}

}  // namespace

void Text::Fields(FieldVisitor& v) {
  RB_FIELD(v, text);
  RB_FIELD(v, fontSize);
  RB_FIELD(v, color);
  RB_FIELD(v, alignment);
  RB_FIELD(v, outline);
  RB_FIELD(v, raycastTarget);
}

void Text::SetMeasure(Measure measure) { InstalledMeasure() = std::move(measure); }

std::string Text::StripRichText(std::string_view s) {
  std::string plain;
  plain.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const bool opening = s.substr(i, 7) == "<color=";
    if (opening || s.substr(i, 8) == "</color>") {
      const std::size_t end = s.find('>', i);
      // A tag that is never closed by '>' is kept as ordinary text, along with everything after
      // it.
      if (end == std::string_view::npos) {
        plain.append(s.substr(i));
        break;
      }
      i = end + 1;
      continue;
    }
    plain += s[i++];
  }
  return plain;
}

Vec2 Text::preferredSize() const {
  const std::string plain = StripRichText(text);
  const auto size = static_cast<float>(fontSize);
  return InstalledMeasure() ? InstalledMeasure()(plain, size) : EstimateSize(plain, size);
}

float Text::preferredWidth() const { return preferredSize().x; }
float Text::preferredHeight() const { return preferredSize().y; }

void Text::AppendCommands(const DrawContext& context, DisplayList& out) const {
  if (text.empty()) return;
  DrawCommand cmd = QuadCommand(context, context.rect);
  cmd.kind = DrawCommand::Kind::Text;
  cmd.text = text;
  // The length of a mapped upright unit vector is the vertical scale whatever the rotation: at a
  // scale of 2, size 24 becomes 48.
  cmd.fontSize = static_cast<float>(fontSize) * context.toScreen.ApplyVector({0, 1}).Length();
  cmd.align = ToCommandAlign(alignment);
  cmd.outline = outline;
  cmd.color = color;
  cmd.color.a *= context.alpha;
  out.commands.push_back(std::move(cmd));
}

}  // namespace engine
