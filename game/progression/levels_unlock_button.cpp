#include "game/progression/levels_unlock_button.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "game/flow/analytics.h"
#include "game/flow/scene_flow.h"
#include "game/presentation/tween_animator.h"
#include "game/progression/cost_refusal.h"
#include "game/progression/level.h"
#include "game/progression/map_rules.h"
#include "game/progression/pc_counter.h"
#include "game/world/star_counter.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/core/saved_data.h"

namespace game {
namespace {

using Plumkin::GoogleAnalytics;
using Plumkin::SavedData;

// The scene as the game's analytics recorded it, or the active one on a map without them.
std::string AnalyticsScene() {
  if (const Analytics* analytics = Analytics::instance(); analytics && !analytics->sceneName.empty())
    return analytics->sceneName;
  return engine::SceneManager::GetActiveScene().name();
}

}  // namespace

void LevelsUnlockButton::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, levelToUnlock);
  RB_FIELD(v, levelToUnlockObj);
  RB_FIELD(v, costToUnlock);
  RB_FIELD(v, buttonName);
  RB_FIELD(v, animator);
  RB_FIELD(v, ObjectAppearsWhenUnlocked);
  RB_FIELD(v, costLabel);
  RB_FIELD(v, refusal);
}

void LevelsUnlockButton::Start() {
  if (costLabel) costLabel->text = std::to_string(costToUnlock);
  opened_ = SavedData::GetInt(MapKeys::Unlocked(buttonName), 0) != 0;
  // A gate's own area also comes back on its own key, not only on the desert's.
  if (SavedData::GetInt(MapKeys::kDesertUnlocked, 0) != 0 || opened_) Reveal();
  if (!opened_) return;
  gameObject()->SetActive(false);
  if (auto* total = StarCounter::instance()) total->ChangeStarAmount(-costToUnlock);
}

void LevelsUnlockButton::OnMessage(std::string_view method, std::string_view) {
  if (method == "Clicked") Clicked();
}

void LevelsUnlockButton::Clicked() {
  // A second tap while the gate is going away must not pay again.
  if (opened_) return;
  auto* total = StarCounter::instance();
  if (!total) return;
  if (!total->TryPayingStars(costToUnlock)) {
    if (refusal) refusal->Refuse(Shortfall(costToUnlock, total->starPoints));
    return;
  }
  opened_ = true;
  SavedData::SetInt(MapKeys::Unlocked(buttonName), 1);
  SavedData::SetInt(MapKeys::Unlocked(levelToUnlock), 1);
  if (animator) animator->PerformTween(0);
  if (levelToUnlockObj) levelToUnlockObj->Unlock();
  GoogleAnalytics::TrackEvent("Behaviour", AnalyticsScene(), MapKeys::Unlocked(buttonName));
  Reveal();
}

void LevelsUnlockButton::Reveal() {
  if (ObjectAppearsWhenUnlocked) ObjectAppearsWhenUnlocked->SetActive(true);
}

void BuyLevelButton::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, price);
  RB_FIELD(v, level);
  RB_FIELD(v, priceLabel);
  RB_FIELD(v, refusal);
}

void BuyLevelButton::Start() {
  if (priceLabel) priceLabel->text = std::to_string(price);
  if (SavedData::GetInt(MapKeys::kSpecialBought, 0) == 1 || !LevelShipped()) gameObject()->SetActive(false);
}

// A level whose scene is not shipped yet is not for sale: the gems would buy nothing.
bool BuyLevelButton::LevelShipped() const { return level && SceneFlow::Exists(level->levelName); }

void BuyLevelButton::OnMessage(std::string_view method, std::string_view) {
  if (method == "TryToBuy") TryToBuy();
}

void BuyLevelButton::TryToBuy() {
  if (!LevelShipped()) return;
  if (!PCCounter::Pay(price)) {
    if (refusal) refusal->Refuse(Shortfall(price, PCCounter::Balance()));
    return;
  }
  if (level) level->Unlock();
  // Hidden at once, so a second tap cannot buy the level twice.
  gameObject()->SetActive(false);
  SavedData::SetInt(MapKeys::kSpecialBought, 1);
  SavedData::SetInt(MapKeys::kSpecialLevelUnlocked, 1);
  GoogleAnalytics::TrackEvent("Monetisation", "BoughLevel", "Special1");
}

}  // namespace game
