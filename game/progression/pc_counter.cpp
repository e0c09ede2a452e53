#include "game/progression/pc_counter.h"

#include <string>

#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "game/presentation/sounds_controller.h"
#include "game/presentation/tween_animator.h"
#include "game/progression/cost_refusal.h"
#include "game/progression/gem_rules.h"
#include "game/progression/item_store.h"
#include "game/progression/map_rules.h"
#include "game/progression/premium_currency.h"

namespace game {
namespace {

constexpr float kArrivalPause = 0.5f;

}  // namespace

void PCCounter::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, animator);
  RB_FIELD(v, pCAmount);
  RB_FIELD(v, ps);
  RB_FIELD(v, refusal);
}

std::int32_t PCCounter::Balance() {
  SavedItemStore store;
  return PremiumCurrency(store).Balance();
}

bool PCCounter::Pay(std::int32_t amount) {
  if (auto* counter = instance()) return counter->TryPaying(amount);
  SavedItemStore store;
  return PremiumCurrency(store).TryPaying(amount);
}

void PCCounter::Start() {
  SavedItemStore store;
  PremiumCurrency gems(store);
  gems.GiveStartingBonus();
  // The label starts at the balance before the waiting reward, so the child sees it arrive.
  Show(gems.Balance());
  if (gems.TakeWaitingReward() > 0) UpdatePCAmount();
}

bool PCCounter::TryPaying(std::int32_t amount) {
  SavedItemStore store;
  PremiumCurrency gems(store);
  if (!gems.TryPaying(amount)) {
    NotEnough(amount);
    return false;
  }
  ShowPaid();
  return true;
}

void PCCounter::NotEnough(std::int32_t amount) {
  if (animator) animator->PerformTween(0);
  if (refusal) refusal->Refuse(Shortfall(amount, Balance()));
}

void PCCounter::ShowPaid() { Count(CountPCAmount(shown_, Balance(), false)); }

void PCCounter::UpdatePCAmount() { Count(CountPCAmount(shown_, Balance(), true)); }

void PCCounter::Count(engine::Routine routine) {
  // A new count starts from what the label shows now; the old one would fight it.
  counting_.Stop();
  counting_ = StartRoutine(std::move(routine));
}

void PCCounter::Show(std::int32_t value) {
  shown_ = value;
  if (pCAmount) pCAmount->text = std::to_string(value);
}

// The label changes every second frame and the count takes about a second. Arriving gems
// sparkle and chime first; a payment counts down at once.
engine::Routine PCCounter::CountPCAmount(std::int32_t startingValue, std::int32_t finishValue, bool arriving) {
  if (arriving) {
    if (ps) ps->Play();
    if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot("GT-buy-currency-premium");
    co_await engine::WaitSeconds(kArrivalPause);
  }
  float t = 0;
  while (shown_ != finishValue && t < 1) {
    co_await engine::NextFrame();
    t += engine::Time::deltaTime;
    co_await engine::NextFrame();
    t += engine::Time::deltaTime;
    Show(CountedValue(startingValue, finishValue, t));
  }
  Show(finishValue);
}

}  // namespace game
