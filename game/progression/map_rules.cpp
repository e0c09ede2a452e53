/*
 * Helpers of the level map that work from their arguments alone: the order of progress copies, the
 * shake's curve and two label texts.
 */
#include "game/progression/map_rules.h"

#include <cmath>
#include <numbers>

namespace game {

std::vector<std::pair<std::string, std::string>> ProgressMoves(const std::vector<std::string>& pushTo) {
  std::vector<std::pair<std::string, std::string>> moves;
  // The index runs from the last entry down to 2: names a, b, c, d give (c, d), then (b, c).
  for (std::size_t i = pushTo.size(); i-- > 2;) moves.emplace_back(pushTo[i - 1], pushTo[i]);
  return moves;
}

float Shake::Offset(float elapsed) const {
  if (elapsed <= 0 || Done(elapsed)) return 0;
  // Halfway through, the swing reaches at most half the amplitude.
  const float fade = 1 - elapsed / seconds;
  return amplitude * fade * std::sin(2 * std::numbers::pi_v<float> * shakesPerSecond * elapsed);
}

std::string LevelNumberText(std::string_view levelName) {
  constexpr std::string_view kStem = "Level";
  if (levelName.size() > kStem.size() && levelName.substr(0, kStem.size()) == kStem)
    return std::string(levelName.substr(kStem.size()));
  return std::string(levelName);
}

std::string MissingText(std::int32_t missing) { return "Need " + std::to_string(missing) + " more"; }

}  // namespace game
