#include "sdk/privacy/privacy_policy_controller.h"

#include "engine/platform/in_app_browser.h"
#include "sdk/core/app_config.h"
#include "sdk/core/saved_data.h"
#include "sdk/privacy/privacy_policy_address.h"

namespace Plumkin {

std::string PrivacyPolicyController::GetPrivacyPolicyURL() {
  const bool loaded = AppConfig::state == AppConfig::STATE_LOADED && AppConfig::settings;
  return PrivacyPolicyAddress::Choose(loaded, loaded ? AppConfig::settings->privacy_policy_link : "", AppConfig::account);
}

void PrivacyPolicyController::Show() {
  engine::BrowserOptions options;  // zero padding on every side
  options.hidesHistoryButtons = true;
  engine::InAppBrowser::Open(GetPrivacyPolicyURL(), options);
}

bool PrivacyPolicyController::AgreementNeeded() { return SavedData::GetInt(KEY_AGREED, 0) <= 0; }

void PrivacyPolicyController::AgreeToPolicy() { SavedData::SetInt(KEY_AGREED, 1); }

}  // namespace Plumkin
