/*
 * Drains the water level frame by frame, tops it up and times the splash; each call returns what
 * changed, for the caller to act on.
 */
#include "game/workers/water_need.h"

#include <algorithm>

namespace game {

WaterNeed::Change WaterNeed::Drain(float frameTime) {
  if (currentAmount > 0) {
    const bool wasEmpty = empty;
    empty = false;
    // The level may dip below 0 here: 0.01 less a step of 0.02 still reports draining, and the
    // next call sets it to 0 and reports emptied.
    currentAmount -= frameTime / timeToEmpty;
    return wasEmpty ? Change::refilled : Change::draining;
  }
  if (empty) return Change::stillEmpty;
  currentAmount = 0;
  empty = true;
  return Change::emptied;
}

WaterNeed::Refill WaterNeed::Fill(float amount, bool fromStation, bool splashPlaying) {
  currentAmount = std::clamp(currentAmount + amount, 0.f, 1.f);
  if (currentAmount >= kSplashLevel) return {};
  timeFromRefill = kSplashTime;
  if (splashPlaying) return {};
  soundStarted = fromStation;
  return {true, fromStation};
}

WaterNeed::SplashFrame WaterNeed::SplashTick(float frameTime) {
  timeFromRefill -= frameTime;
  if (timeFromRefill >= 0) return {};
  const SplashFrame end{true, soundStarted};
  soundStarted = false;
  return end;
}

WorkerPace WaterNeed::EmptyPace() const {
  return {startingMoveSpeed * workEfficiencyWhileEmpty, startingRideSpeed * workEfficiencyWhileEmpty,
          startingWorkEfficiency * workEfficiencyWhileEmpty};
}

}  // namespace game
