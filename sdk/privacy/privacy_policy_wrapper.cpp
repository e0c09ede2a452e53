/*
 * Connects the scene's policy buttons, by message name, to PrivacyPolicyController, and shows the
 * agreement panel only while agreement is still needed.
 */
#include "sdk/privacy/privacy_policy_wrapper.h"

#include "engine/core/game_object.h"
#include "sdk/privacy/privacy_policy_controller.h"

namespace Plumkin {

// Switches the panel off at start for a player who has already agreed.
void PrivacyPolicyWrapper::Start() { gameObject()->SetActive(PrivacyPolicyController::AgreementNeeded()); }

void PrivacyPolicyWrapper::OnMessage(std::string_view method, std::string_view) {
  if (method == "ShowPrivacyPolicy") {
    ShowPrivacyPolicy();
  } else if (method == "AgreeToPolicy") {
    AgreeToPolicy();
  }
}

void PrivacyPolicyButton::OnMessage(std::string_view method, std::string_view) {
  if (method == "ShowPrivacyPolicy") PrivacyPolicyController::Show();
}

void PrivacyPolicyWrapper::ShowPrivacyPolicy() { PrivacyPolicyController::Show(); }

void PrivacyPolicyWrapper::AgreeToPolicy() {
  // Stores the agreement, so the next Start keeps the panel hidden.
  PrivacyPolicyController::AgreeToPolicy();
  gameObject()->SetActive(false);
}

}  // namespace Plumkin
