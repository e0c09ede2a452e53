/*
 * A paid tap sets the wheel turning, and the ticks counted on the way decide the segment it stops
 * on. The prize is settled and its screen shown at that moment; the claim only puts the screen
 * away, refreshes the labels and frees the buttons. The flags spinning_ and claiming_ take over
 * from each other and keep out further taps and closing until the claim. The day and its spin
 * count live in the saved data, from which Start works out the price.
 */
#include "game/progression/lucky_wheel.h"

#include <ctime>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/tween_animator.h"
#include "game/progression/item_info.h"
#include "game/progression/item_store.h"
#include "game/progression/pc_counter.h"
#include "game/progression/premium_currency.h"
#include "game/progression/shared_catalogue.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/core/saved_data.h"

namespace game {
namespace {

using Plumkin::SavedData;

void Play(const engine::Ref<TweenAnimator>& animator, int index) {
  if (animator) animator->PerformTween(index);
}

std::int32_t LocalDayOfMonth() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_mday;
}

}  // namespace

// Returned by reference, so assigning to it replaces the day source of every wheel. Start is what
// reads it, so a test has to set it before then.
std::function<std::int32_t()>& LuckyWheel::Today() {
  static std::function<std::int32_t()> today;
  return today;
}

void LuckyWheel::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, spinButton);
  RB_FIELD(v, spinButtonAnimator);
  RB_FIELD(v, claimButton);
  RB_FIELD(v, wheel);
  RB_FIELD(v, gemsWinScreen);
  RB_FIELD(v, workerWinScreen);
  RB_FIELD(v, stationWinScreen);
  RB_FIELD(v, trainWinScreen);
  RB_FIELD(v, worker);
  RB_FIELD(v, station);
  RB_FIELD(v, train);
  RB_FIELD(v, arrow);
  RB_FIELD(v, closeButton);
  RB_FIELD(v, priceText);
  RB_FIELD(v, gemsText);
  RB_FIELD(v, startingStrenthMin);
  RB_FIELD(v, startingStrenthMax);
  RB_FIELD(v, speedIncreaseTime);
  RB_FIELD(v, speedDecreaseTime);
  RB_FIELD(v, degreesToRotateArrow);
  RB_FIELD(v, startingPrice);
  RB_FIELD(v, priceIncrease);
}

void LuckyWheel::Start() {
  const WheelPricing::Count saved{SavedData::GetInt(kCurrentDayKey, 0), SavedData::GetInt(kTimesSpinnedKey, 0)};
  const WheelPricing::Count today = WheelPricing::Today(saved, Today() ? Today()() : LocalDayOfMonth());
  // The saved values are written back only when the day or the count has changed.
  if (today.day != saved.day || today.spins != saved.spins) {
    SavedData::SetInt(kCurrentDayKey, today.day);
    SavedData::SetInt(kTimesSpinnedKey, today.spins);
  }
  currentPrice = Pricing().Price(today.spins);
  if (priceText) priceText->text = std::to_string(currentPrice);
}

void LuckyWheel::OnMessage(std::string_view method, std::string_view) {
  if (method == "PressedSpinButton")
    PressedSpinButton();
  else if (method == "PressedClaimButton")
    PressedClaimButton();
  // A wheel waiting for its prize to be claimed stays open.
  else if (method == "Open" || (method == "Close" && !spinning_ && !claiming_))
    gameObject()->SetActive(method == "Open");
}

void LuckyWheel::PressedSpinButton() {
  // One spin at a time: a tap while the wheel turns or a prize waits to be claimed pays nothing.
  if (spinning_ || claiming_) return;
  // A refusal needs no feedback here: when the map has a PCCounter, Pay goes through it and it
  // shows what is missing.
  if (!PCCounter::Pay(currentPrice)) return;
  spin_ = StartRoutine(SpinAnimation());
  Plumkin::GoogleAnalytics::TrackEvent("Monetisation", "WheelSpinned", "", currentPrice);
}

engine::Routine LuckyWheel::SpinAnimation() {
  spinning_ = true;
  if (spinButton) spinButton->interactable = false;
  if (closeButton) closeButton->SetActive(false);
  const WheelSpin spin{engine::Random::Range(startingStrenthMin, startingStrenthMax), speedIncreaseTime,
                       speedDecreaseTime};
  float t = 0;
  std::int32_t ticks = 0;
  // The first tick comes after half a segment and the others a whole one apart, so the count is
  // the turn rounded to the nearest segment. At 45 degrees the ticks fall at 22.5, 67.5 and 112.5,
  // so a turn of 100 degrees gives 2.
  float toNextTick = degreesToRotateArrow * 0.5f;
  while (t < spin.Duration()) {
    const float dt = engine::Time::deltaTime;
    t += dt;
    const float step = spin.SpeedAt(t) * dt;
    toNextTick -= step;
    // A segment smaller than one frame's turn still ticks once per segment passed.
    while (degreesToRotateArrow > 0 && toNextTick <= 0) {
      ++ticks;
      Play(arrow, 0);
      toNextTick += degreesToRotateArrow;
    }
    if (wheel) wheel->transform().localEulerAngles.z -= step;
    co_await engine::NextFrame();
  }
  currentPrizeIndex = WheelSpin::Segment(ticks);
  // No frame passes between clearing this flag and ShowWinScreen setting claiming_, so the wheel
  // is never open to a tap or a "Close" in between.
  spinning_ = false;
  ShowWinScreen();
}

// Segments 1 and 5 are stations, 2 and 7 trains, and whatever is neither these nor the gems
// segment falls to the worker screen. ShowWinScreen repeats the same split for the pictures, so
// the two must change together.
TweenAnimator* LuckyWheel::PrizeScreen() const {
  switch (currentPrizeIndex) {
    case 1:
    case 5:
      return stationWinScreen.get();
    case 2:
    case 7:
      return trainWinScreen.get();
    case WheelSpin::kGemsSegment:
      return gemsWinScreen.get();
    default:
      return workerWinScreen.get();
  }
}

void LuckyWheel::ShowWinScreen() {
  winPrize = nullptr;
  winGems = 0;
  SavedItemStore store;
  if (ItemTabManager* catalogue = SharedCatalogue::Get()) {
    // currentPrice is still what this spin cost; it is raised further down, so this call has to
    // stay ahead of that.
    const WheelPrize prize = catalogue->WheelPrizeFor(currentPrizeIndex, currentPrice, store);
    winPrize = prize.item;
    winGems = prize.gems;
  } else {
    // Without a catalogue no item can be won: the spin's price comes back, as for a full tab.
    winGems = currentPrizeIndex == WheelSpin::kGemsSegment ? WheelSpin::kGemsPrize : currentPrice;
    // The gems enter the balance now, not at the claim, which only makes the counter show them.
    PremiumCurrency(store).Add(winGems);
  }
  // Without an item the gems screen is used whatever the segment, because an item segment can also
  // end in gems.
  TweenAnimator* screen = winPrize ? PrizeScreen() : gemsWinScreen.get();
  if (gemsText && !winPrize) gemsText->text = std::to_string(winGems) + " gems!";
  if (winPrize) {
    engine::Image* picture = currentPrizeIndex == 1 || currentPrizeIndex == 5   ? station.get()
                             : currentPrizeIndex == 2 || currentPrizeIndex == 7 ? train.get()
                                                                                : worker.get();
    if (picture) picture->sprite = winPrize->itemSprite;
  }
  if (screen) screen->PerformTween(1);
  Play(spinButtonAnimator, 0);
  Play(claimButton, 1);
  // Counted when the wheel stops, so a spin whose prize is never claimed still makes the day's
  // next one dearer.
  const std::int32_t spins = SavedData::GetInt(kTimesSpinnedKey, 0) + 1;
  SavedData::SetInt(kTimesSpinnedKey, spins);
  // A spin at 10 with an increase of 5 makes the next one 15; priceText keeps the old price until
  // the claim.
  currentPrice += priceIncrease;
  claiming_ = true;
}

void LuckyWheel::PressedClaimButton() {
  if (!claiming_) return;
  claiming_ = false;
  Play(spinButtonAnimator, 1);
  Play(claimButton, 0);
  // Each spin counts its ticks from zero, so the wheel must also start from angle zero, or the
  // segment under the pointer would no longer match the counted one.
  if (wheel) wheel->transform().localEulerAngles.z = 0;
  if (priceText) priceText->text = std::to_string(currentPrice);
  if (TweenAnimator* screen = winPrize ? PrizeScreen() : gemsWinScreen.get()) screen->PerformTween(0);
  if (winGems > 0)
    if (auto* counter = PCCounter::instance()) counter->UpdatePCAmount();
  if (spinButton) spinButton->interactable = true;
  if (closeButton) closeButton->SetActive(true);
}

}  // namespace game
