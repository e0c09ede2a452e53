#pragma once

#include <cstdint>

namespace game {

// The day clock of a timed level: gameDays days of dayLength seconds each. The counter shows
// gameDays, gameDays - 1, ... 0 days left; the level runs out at the end of the day that shows 0.
struct DayClock {
  enum class Step { None, DayEnded, RanOut };

  std::int32_t gameDays = 0;
  float dayLength = 0;  // seconds; a clock without a positive length never moves
  std::int32_t currentDay = 0;
  float currentDayTime = 0;

  Step Advance(float seconds) {
    if (dayLength <= 0) return Step::None;
    currentDayTime += seconds;
    if (currentDayTime < dayLength) return Step::None;
    currentDay += 1;
    currentDayTime = 0;
    return currentDay > gameDays ? Step::RanOut : Step::DayEnded;
  }

  std::int32_t DaysLeft() const { return gameDays - currentDay; }
  // Hand angles about the view axis, in degrees: the big hand turns once a day clockwise, the
  // small hand twelve times.
  float BigArmAngle() const { return dayLength > 0 ? currentDayTime / dayLength * -360.f : 0.f; }
  float SmallArmAngle() const { return BigArmAngle() * 12.f; }
};

}  // namespace game
