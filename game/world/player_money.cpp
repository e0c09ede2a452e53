/*
 * Start, AddMoney and a successful TryPaying change the balance first and then call ShowBalance,
 * which rewrites the label. A refused payment leaves the label alone and answers with a tween and
 * a sound.
 */
#include "game/world/player_money.h"

#include <string>

#include "engine/ui/text.h"
#include "game/flow/tutorial_controller.h"
#include "game/presentation/sounds_controller.h"
#include "game/presentation/tween_animator.h"

namespace game {

void PlayerMoney::Fields(engine::FieldVisitor& v) {
  // The key is spelled unlike the member, so it is passed as a string.
  v.Field("startingAmout", startingAmount);
  RB_FIELD(v, moneyAmount);
  RB_FIELD(v, bgTween);
  RB_FIELD(v, moneyGathered);
  RB_FIELD(v, playerCurrentMoney);
}

void PlayerMoney::Start() {
  // Set directly and not through Earn, so starting coins do not count towards moneyGathered.
  playerCurrentMoney = startingAmount;
  ShowBalance();
}

void PlayerMoney::AddMoney(int amount) {
  if (auto* tutorial = TutorialController::instance()) tutorial->AddedMoney(amount);
  Earn(amount);
  ShowBalance();
}

bool PlayerMoney::TryPaying(int amount) {
  if (!TryPay(amount)) {
    if (bgTween) bgTween->PerformTween(0);
    // A gentle "not yet" so a tap that buys nothing is still answered.
    if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(kRefusedCue);
    return false;
  }
  ShowBalance();
  return true;
}

void PlayerMoney::ShowBalance() {
  if (moneyAmount) moneyAmount->text = std::to_string(playerCurrentMoney);
}

}  // namespace game
