#include "game/world/star_counter.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace game {

void StarCounter::Fields(engine::FieldVisitor& v) {
  v.Field("starAmount", starAmount);
  v.Field("starPoints", starPoints);
}

void StarCounter::Start() { Show(starPoints); }

void StarCounter::ChangeStarAmount(int amount) {
  countDown_.Stop();
  starPoints += amount;
  Show(starPoints);
}

bool StarCounter::TryPayingStars(int starsToPay) {
  if (starPoints < starsToPay) return false;
  countDown_.Stop();
  countDown_ = StartRoutine(LowerStarAmount(starPoints, starPoints - starsToPay));
  starPoints -= starsToPay;
  return true;
}

engine::Routine StarCounter::LowerStarAmount(int startingValue, int finishValue) {
  int shown = startingValue;
  double elapsed = 0;
  while (shown > finishValue) {
    // Each frame's time is counted once, so the count-down lasts about a second at any rate.
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime;
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime;
    shown = static_cast<int>(std::floor(startingValue - elapsed * (startingValue - finishValue)));
    Show(shown);
  }
  Show(finishValue);
}

void StarCounter::Show(int value) {
  if (starAmount) starAmount->text = std::to_string(value);
}

}  // namespace game
