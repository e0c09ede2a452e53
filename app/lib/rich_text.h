#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace app {

// A stretch of text drawn in one colour.
struct TextRun {
  std::string text;
  engine::Color color;
};

using TextLine = std::vector<TextRun>;

// Parses "#RRGGBBAA", "#RRGGBB" or a common colour name ("red", "green", ...).
bool ParseTextColor(std::string_view value, engine::Color* out);

// Splits marked-up text into lines of single-colour runs. `<color=...>` spans nest and replace the
// base colour (their alpha is multiplied by the base alpha, so fading a label fades its spans);
// `<b>`, `<i>` and `<size=..>` are dropped since one bold face is used; a tag that is not
// understood stays in the text as written, so a typo shows on screen instead of vanishing.
std::vector<TextLine> ParseRichText(std::string_view text, engine::Color base);

}  // namespace app
