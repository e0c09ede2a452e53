#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
inline constexpr std::array<std::string_view, 3> kTextAlignmentNames{"Left", "Center", "Right"};
inline std::span<const std::string_view> EnumNames(TextAlignment) { return kTextAlignmentNames; }

// A label. The string may hold <color=#RRGGBBAA>..</color> spans; they go to the backend as they
// are. fontSize is in interface units and scales with the canvas.
class Text : public Graphic {
  RB_COMPONENT(Text)

 public:
  std::string text;
  std::int32_t fontSize = 24;
  TextAlignment alignment = TextAlignment::Center;
  bool outline = false;

  void Fields(FieldVisitor& v) override;
  void AppendCommands(const DrawContext& context, DisplayList& out) const override;

  // The size the string needs at its font size, in interface units.
  float preferredWidth() const;
  float preferredHeight() const;

  // Measures plain text (no colour tags) in pixels at a font size. Without one installed, a
  // width of 0.55 em per character and a line height of 1.2 em are assumed; the program that
  // has the font installs the real one.
  using Measure = std::function<Vec2(std::string_view plainText, float fontSize)>;
  static void SetMeasure(Measure measure);
  // The string without its colour tags.
  static std::string StripRichText(std::string_view text);

 private:
  Vec2 preferredSize() const;
};

}  // namespace engine
