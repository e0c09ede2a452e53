#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace Plumkin {

// The privacy-policy agreement panel: shown until the player agreed once ("agreed_to_policy"),
// with a button that opens the policy and one that agrees.
class PrivacyPolicyWrapper : public engine::Component {
  RB_COMPONENT(PrivacyPolicyWrapper)

 public:
  void Start() override;
  // "ShowPrivacyPolicy", "AgreeToPolicy": the panel's buttons.
  void OnMessage(std::string_view method, std::string_view argument) override;

  void ShowPrivacyPolicy();
  void AgreeToPolicy();
};

// A button that opens the privacy policy at any time ("ShowPrivacyPolicy"), after the agreement
// panel has gone too.
class PrivacyPolicyButton : public engine::Component {
  RB_COMPONENT(PrivacyPolicyButton)

 public:
  void OnMessage(std::string_view method, std::string_view argument) override;
};

}  // namespace Plumkin
