/*
 * Offers gems for watched ads. A press asks for a rewarded ad and waits; AdFinished then counts a
 * completed one, adds the gems it earned and shows the new count. Update keeps the button and the
 * note in step with whether an ad can be had, and waiting_ blocks a second request meanwhile.
 */
#include "game/progression/shop_manager.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/rewarded_ad_request.h"
#include "game/progression/gem_rules.h"
#include "game/progression/item_store.h"
#include "game/progression/pc_counter.h"
#include "game/progression/premium_currency.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/core/saved_data.h"

namespace game {
namespace {

constexpr const char* kAdsForPCKey = "AdsForPC";

bool AdsFree() {
  SavedItemStore store;
  return PremiumCurrency(store).AdsAreFree();
}

}  // namespace

void ShopManager::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, watchedAdNumber);
  RB_FIELD(v, adButton);
  RB_FIELD(v, noAdNote);
}

void ShopManager::Start() {
  ShowCount();
  Update();
}

bool ShopManager::OfferOpen() { return AdsFree() || RewardedAdRequest::Available(); }

void ShopManager::Update() {
  const bool open = !waiting_ && OfferOpen();
  if (adButton) {
    adButton->interactable = open;
    // Greyed, so the child sees the button cannot be used now.
    if (auto* image = adButton->gameObject()->GetComponent<engine::Image>())
      image->color = open ? engine::Color{1, 1, 1, 1} : engine::Color{0.6f, 0.6f, 0.6f, 1};
  }
  // The note stays hidden while an ad is pending, as the button is then closed for another reason.
  if (noAdNote) noAdNote->SetActive(!waiting_ && !open);
}

void ShopManager::OnMessage(std::string_view method, std::string_view) {
  if (method == "AdButtonPressed")
    AdButtonPressed();
  else if (method == "Open" || method == "Close")
    gameObject()->SetActive(method == "Open");
}

void ShopManager::AdButtonPressed() {
  if (waiting_) return;
  if (AdsFree()) {
    // With "NoAds" set the press counts as a completed ad at once, and none is requested.
    AdWatched(true);
    ShowCount();
    return;
  }
  // Set before Show, so that an AdFinished called from inside it is not overwritten afterwards.
  // When Show returns false the flag is taken back, or the button would stay closed.
  waiting_ = true;
  if (!RewardedAdRequest::Show(this, &ShopManager::AdFinished)) waiting_ = false;
  Update();
}

void ShopManager::AdFinished(bool completed) {
  AdWatched(completed);
  waiting_ = false;
  ShowCount();
}

void ShopManager::AdWatched(bool completed) {
  if (!completed) return;
  const ShopAdReward after = ShopAdReward::After(Plumkin::SavedData::GetInt(kAdsForPCKey, 0));
  Plumkin::SavedData::SetInt(kAdsForPCKey, after.watched);
  // The count is saved for every completed ad, even one that earns no gems yet.
  if (after.gems > 0) {
    SavedItemStore store;
    PremiumCurrency(store).Add(after.gems);
    // The balance is already saved; the counter only catches up with it, and a scene without one
    // loses nothing.
    if (auto* counter = PCCounter::instance()) counter->UpdatePCAmount();
  }
  Plumkin::GoogleAnalytics::TrackEvent("Monetisation", "ShopAdWatched");
}

void ShopManager::ShowCount() {
  if (watchedAdNumber) watchedAdNumber->text = ShopAdReward::Label(Plumkin::SavedData::GetInt(kAdsForPCKey, 0));
}

}  // namespace game
