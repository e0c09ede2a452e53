#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

// Breaks a one-line text into lines at its spaces so that each line fits `maxWidth` as
// `widthOf` measures it; a word wider than the box keeps a line of its own. The labels of the
// item screen do not wrap by themselves, and a long description would run out of its panel.
std::string FitLines(std::string_view text, float maxWidth, const std::function<float(std::string_view)>& widthOf);

}  // namespace game
