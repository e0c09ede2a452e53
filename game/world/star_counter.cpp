/*
 * Keeps a label in step with the star balance: a change shows at once, while a payment lowers the
 * balance at once and leaves a routine to count the label down. Both stop the routine held in
 * countDown_ first.
 */
#include "game/world/star_counter.h"

#include <algorithm>
#include <string>

#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace game {

void StarCounter::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, starAmount);
  RB_FIELD(v, starPoints);
}

void StarCounter::Start() { Show(starPoints); }

void StarCounter::ChangeStarAmount(int amount) {
  countDown_.Stop();
  Change(amount);
  Show(starPoints);
}

bool StarCounter::TryPayingStars(int starsToPay) {
  // Read before TryPay lowers starPoints, as the count-down starts from the old balance.
  const std::int32_t before = starPoints;
  if (!TryPay(starsToPay)) return false;
  countDown_.Stop();
  countDown_ = StartRoutine(LowerStarAmount(before, starPoints));
  return true;
}

engine::Routine StarCounter::LowerStarAmount(int startingValue, int finishValue) {
  StarCountDown countDown(startingValue, finishValue);
  while (!countDown.Finished()) {
    co_await engine::NextFrame();
    if (const auto shown = countDown.Advance(engine::Time::deltaTime)) Show(*shown);
  }
  // Also covers a payment of 0, where the loop never runs.
  Show(finishValue);
}

void StarCounter::Show(int value) {
  // A gate opened at an older, lower price can leave the balance below zero; a child sees 0.
  if (starAmount) starAmount->text = std::to_string(std::max(value, 0));
}

}  // namespace game
