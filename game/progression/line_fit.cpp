/*
 * Gathers words in a pending line for as long as they fit and emits it with a newline when the
 * next word would not.
 */
#include "game/progression/line_fit.h"

#include <algorithm>

namespace game {

std::string FitLines(std::string_view text, float maxWidth, const std::function<float(std::string_view)>& widthOf) {
  std::string out;
  std::string line;
  std::size_t start = 0;
  while (start <= text.size()) {
    // After the last space find returns npos, clamped here to the size, so start becomes size + 1
    // and the loop ends.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    const std::string longer = line.empty() ? std::string(word) : line + ' ' + std::string(word);
    if (line.empty() || widthOf(longer) <= maxWidth) {
      line = longer;
      continue;
    }
    out += line + '\n';
    line = std::string(word);
  }
  return out + line;
}

}  // namespace game
