#pragma once

#include <cstdint>
#include <string>

namespace Plumkin {

// Opens the privacy policy in the in-app browser, and keeps the player's agreement to it.
class PrivacyPolicyController {
 public:
  static constexpr const char* FILE_NAME = "privacy_policy.html";
  static constexpr const char* KEY_AGREED = "agreed_to_policy";

  // The configured link when the configuration is loaded and it is an https address; otherwise
  // the built-in page of the app's account.
  static std::string GetPrivacyPolicyURL();
  // Full screen, without the browser's history buttons.
  static void Show();

  // The agreement panel shows until the player agreed once.
  static bool AgreementNeeded();
  static void AgreeToPolicy();
};

}  // namespace Plumkin
