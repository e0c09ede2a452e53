/*
 * Turns plain numbers and flags into what a lesson shows: panel text, the step for a railroad
 * start, a worker drag to suggest and the next menu gesture. MenuWalkthrough::Check alone
 * remembers anything between calls, and it returns a gesture only on the call that flips one of
 * its flags.
 */
#include "game/flow/tutorials/tutorial_rules.h"

namespace game {

std::string Fraction(std::int32_t count, std::int32_t goal) {
  return std::to_string(count) + " / " + std::to_string(goal);
}

std::string CounterLine(std::string_view label, std::int32_t count, std::int32_t goal) {
  return std::string(label) + " " + Fraction(count, goal);
}

std::optional<int> RailroadStartStep(std::int32_t previousStarts) {
  if (previousStarts == 2) return 4;
  if (previousStarts == 3) return 5;
  return std::nullopt;
}

std::optional<StaffingDrag> StaffingHint(const std::vector<StaffingPost>& posts) {
  std::optional<std::size_t> to;
  std::optional<std::size_t> from;
  // Starting at 0 lets only a real surplus give workers: workers/wanted of 3/1, 5/1 and 0/2 yield
  // a drag from 1 to 2.
  std::int32_t mostSpare = 0;
  for (std::size_t i = 0; i < posts.size(); ++i) {
    const std::int32_t spare = posts[i].workers - posts[i].wanted;
    if (spare < 0 && !to) to = i;
    if (spare > mostSpare) {
      mostSpare = spare;
      from = i;
    }
  }
  if (!to || !from) return std::nullopt;
  return StaffingDrag{*from, *to};
}

MenuWalkthrough::Gesture MenuWalkthrough::Check(bool menuOpen, bool coverOn) {
  const bool coverClear = !watchCover || !coverOn;
  if (!menuOpen && coverClear && !menuOpened) {
    menuOpened = true;
    buttonPressed = false;
    return Gesture::TapStation;
  }
  if (menuOpened && menuOpen && coverClear && !buttonPressed) {
    buttonPressed = true;
    railroadStarted = false;
    return Gesture::TapButton;
  }
  if (watchCover && menuOpened && buttonPressed && menuOpen && coverOn && !railroadStarted) {
    railroadStarted = true;
    return Gesture::TapFar;
  }
  // The menu closed after the button tap; TapStation then follows once the cover is clear.
  if (menuOpened && buttonPressed && !menuOpen) {
    menuOpened = false;
    return Gesture::StartAgain;
  }
  return Gesture::None;
}

}  // namespace game
